#pragma once
// A panel with a raised or lowered frame (gunner groups, the page host's frame).
// The layout scalers scale the controls inside a TFrame too.
#include <QFrame>

namespace roder {

enum class TBevel { Raised, Lowered };

class TFrame : public QFrame {
    Q_OBJECT
public:
    explicit TFrame(TBevel bevel = TBevel::Raised, QWidget* parent = nullptr);

    void SetBevel(TBevel bevel);
};

} // namespace roder
