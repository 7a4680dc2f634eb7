#pragma once
// Single-line text box; textChanged fires for the user's edits and for setText by code.
// Text colour: roder::SetTextColor (widgets/controls/Styling.h).
#include <QLineEdit>

namespace roder {

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    void SetCentered(bool centered);
};

} // namespace roder
