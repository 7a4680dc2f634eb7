#pragma once
// A one-line edit with up and down buttons: the common part of TSpinEdit and TFloatSpinEdit.
// The buttons and the Up/Down keys step by the small step, PageUp/PageDown by the large one;
// held buttons repeat every 250 ms. Leaving the field brings its text into range.
#include <QLineEdit>
#include <QValidator>

#include <utility>

class QToolButton;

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

class TSpinField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int RepeatInterval = 250; // ms between repeats of a held button

    explicit TSpinField(QWidget* parent = nullptr);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    // The value as a number with its range and small step, for assistive technology.
    virtual double NumericValue() const = 0;
    virtual double Minimum() const = 0;
    virtual double Maximum() const = 0;
    virtual double SmallStep() const = 0;
    // As if the user typed the value and left the field.
    void TypeValue(double value);
    void StepBy(int direction) { Step(direction, false); }

protected:
    // The text the user would type for a value.
    virtual QString TypedText(double value) const = 0;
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
