#pragma once
// A one-line edit with up and down buttons: the common part of TSpinEdit and TFloatSpinEdit.
// The buttons and the Up/Down keys step by the small step, PageUp/PageDown by the large one;
// held buttons repeat every 250 ms. Leaving the field brings its text into range.
#include <QLineEdit>

class QToolButton;

namespace roder {

class TSpinField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int RepeatInterval = 250; // ms between repeats of a held button

    explicit TSpinField(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    // direction +1 or -1; large for the page keys.
    virtual void Step(int direction, bool large) = 0;
    // Rewrites the text as the clamped value (on focus loss).
    virtual void Normalize() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();

    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace roder
