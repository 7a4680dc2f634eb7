#pragma once
// Single-line text box; textChanged fires for the user's edits and for setText by code.
// Text colour: roder::SetTextColor (widgets/controls/Styling.h).
#include <QLineEdit>

namespace roder {

// A locked (disabled) box whose value still counts: its text as readable as an editable
// box's (the styles grey it to 1.6:1), on a grey face that tells it cannot be edited.
void SetLockedColours(QWidget* control);

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    void SetCentered(bool centered);
};

} // namespace roder
