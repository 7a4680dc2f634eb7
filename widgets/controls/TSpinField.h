#pragma once
// A one-line edit with up and down arrows: the common part of TSpinEdit and TFloatSpinEdit.
// The arrows and the Up/Down keys step by the small step, PageUp/PageDown by the large one;
// an arrow steps when pressed and, held, again every 250 ms. Leaving the field brings its text into range.
// The arrows are drawn by the field itself, as the style draws tool buttons, and are no
// widgets of their own: a page with many spin edits makes, shows and paints far fewer widgets.
#include <QBasicTimer>
#include <QLineEdit>
#include <QValidator>

#include <utility>

namespace roder {

// Lets through text made only of the given characters. Cheaper than a regular expression for
// the fields of every fresh page.
class TCharacterValidator : public QValidator {
public:
    TCharacterValidator(QString allowed, QObject* parent) : QValidator(parent), m_allowed(std::move(allowed)) {}
    State validate(QString& input, int& position) const override;

private:
    QString m_allowed;
};

// A spin edit's range, steps and the value it last reported, in its number type.
template <class T> struct TSpinNumbers {
    T min;
    T max;
    T step;      // the arrows and Up/Down
    T largeStep; // PageUp/PageDown
    T last = 0;

    // True once for each new value: the value to report as a change.
    bool Changed(T value)
    {
        if (value == last)
            return false;
        last = value;
        return true;
    }
};

class TSpinField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int RepeatInterval = 250; // ms before the first repeat of a held arrow, and between repeats

    explicit TSpinField(QWidget* parent = nullptr);

    // Where the arrow of a direction (+1 up, -1 down) is, in the field's coordinates.
    QRect ArrowRect(int direction) const;

    // The value as a number with its range and small step, for assistive technology.
    virtual double NumericValue() const = 0;
    virtual double Minimum() const = 0;
    virtual double Maximum() const = 0;
    virtual double SmallStep() const = 0;
    // As if the user typed the value and left the field.
    void TypeValue(double value);
    void StepBy(int direction) { Step(direction, false); }
    // Where the text cursor is drawn, for measuring the text's characters on screen.
    QRect TextCursorRect() const { return cursorRect(); }

protected:
    // The text the user would type for a value.
    virtual QString TypedText(double value) const = 0;
    // direction +1 or -1; large for the page keys.
    virtual void Step(int direction, bool large) = 0;
    // Rewrites the text as the clamped value (on focus loss).
    virtual void Normalize() = 0;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ArrowAt(QPoint point) const; // +1, -1, or 0 outside the arrows
    int ArrowWidth() const;
    void SetHovered(int direction);
    void SetDown(bool down);
    void EndPress();

    QBasicTimer m_repeat;
    int m_hovered = 0;   // the arrow under the mouse
    int m_pressed = 0;   // the arrow the left button went down on, while it is held
    bool m_down = false; // the pressed arrow looks pressed and repeats: the mouse is still on it
};

} // namespace roder
