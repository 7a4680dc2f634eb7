#pragma once
// Base of the window backgrounds: a child that always covers its whole parent, lies behind
// every other control and lets mouse events through. The layout scalers leave it alone.
#include <QWidget>

namespace roder {

class TBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit TBackdrop(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace roder
