/*
 * Keeps a number as the text of an edit field: Value() parses and clamps that text anew at each
 * call. SetValue, Step and Normalize write it back as a whole number, while SetText leaves it as
 * given. A changed text runs CheckChange, which emits valueChanged if m_numbers reports a change.
 */
#include "widgets/controls/TFloatSpinEdit.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

namespace {

std::optional<double> ParseNumber(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    // The locale has the first say: under a German one "1.250" is 1250, and the C reading is tried
    // only when the locale's fails.
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent) : TSpinField(parent)
{
    TFocusFrame::Follow(this);
    setValidator(new TCharacterValidator(QStringLiteral("0123456789+-.,eE "), this));
    setText(QStringLiteral("0"));
    // Connected after the first text is set, so that "0" does not run CheckChange.
    connect(this, &QLineEdit::textChanged, this, &TFloatSpinEdit::CheckChange);
}

QString TFloatSpinEdit::WholeNumberText(double value)
{
    double rounded = std::round(value);
    if (rounded == 0)
        rounded = 0; // no "-0"
    return QLocale().toString(rounded, 'f', 0).remove(QLocale().groupSeparator());
}

double TFloatSpinEdit::Clamp(double value) const
{
    return std::clamp(value, m_numbers.min, m_numbers.max);
}

void TFloatSpinEdit::SetRange(double minValue, double maxValue)
{
    m_numbers.min = minValue;
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it.
    m_numbers.max = std::max(minValue, maxValue);
    Normalize();
}

void TFloatSpinEdit::SetSteps(double step, double largeStep)
{
    m_numbers.step = step;
    m_numbers.largeStep = largeStep;
}

void TFloatSpinEdit::SetValue(double value)
{
    // Infinities are out of range like any other value, to the nearest bound; NaN has none.
    const QString text = WholeNumberText(Clamp(std::isnan(value) ? m_numbers.min : value));
    if (text != this->text())
        setText(text);
}

void TFloatSpinEdit::SetText(const QString& text)
{
    setText(text);
}

double TFloatSpinEdit::Value() const
{
    const auto number = ParseNumber(text());
    // The clamp also undoes rounding past a bound: with a maximum of 2.5 the field shows "3" and
    // gives 2.5.
    return number ? Clamp(*number) : m_numbers.last;
}

void TFloatSpinEdit::Step(int direction, bool large)
{
    // The step starts from the unrounded number: "12.6" plus 1 is 13.6, shown as "14".
    SetValue(Value() + direction * (large ? m_numbers.largeStep : m_numbers.step));
}

void TFloatSpinEdit::Normalize()
{
    const QString text = WholeNumberText(Value());
    if (text != this->text())
        setText(text);
}

QString TFloatSpinEdit::TypedText(double value) const
{
    return QLocale().toString(value, 'f', 6);
}

void TFloatSpinEdit::CheckChange()
{
    if (const double value = Value(); m_numbers.Changed(value))
        emit valueChanged(value);
}

} // namespace roder
