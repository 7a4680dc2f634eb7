/*
 * Keeps a floating-point value as the field's text and parses it again whenever Value is called. A
 * change of the text, typed or by code, runs CheckChange, which compares the clamped number with
 * m_lastValue and emits valueChanged if they differ. Step and Normalize write whole numbers back,
 * so a typed fraction lasts until one of them runs.
 */
#include "widgets/controls/TFloatSpinEdit.h"

#include "widgets/controls/TFocusFrame.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace roder {

namespace {

std::optional<double> ParseNumber(const QString& text)
{
    bool ok = false;
    double value = QLocale().toDouble(text.trimmed(), &ok);
    // The user's locale goes first: where the comma is the decimal separator, "2,5" reads as 2.5.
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
    // Set before the connection below, so construction emits no valueChanged; the text agrees with
    // m_lastValue, which starts at 0.
    setText(QStringLiteral("0"));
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
    return std::clamp(value, m_min, m_max);
}

void TFloatSpinEdit::SetRange(double minValue, double maxValue)
{
    m_min = minValue;
    // std::clamp needs ordered bounds, so a range of 10 to 5 becomes 10 to 10.
    m_max = std::max(minValue, maxValue);
    Normalize();
}

void TFloatSpinEdit::SetSteps(double step, double largeStep)
{
    m_step = step;
    m_largeStep = largeStep;
}

void TFloatSpinEdit::SetValue(double value)
{
    // Infinities are out of range like any other value, to the nearest bound; NaN has none.
    const QString text = WholeNumberText(Clamp(std::isnan(value) ? m_min : value));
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
    return number ? Clamp(*number) : m_lastValue;
}

void TFloatSpinEdit::Step(int direction, bool large)
{
    // The step is added to the unrounded number: "2.5" plus 1 is 3.5, which is shown as 4.
    SetValue(Value() + direction * (large ? m_largeStep : m_step));
}

void TFloatSpinEdit::Normalize()
{
    const QString text = WholeNumberText(Value());
    if (text != this->text())
        setText(text);
}

QString TFloatSpinEdit::TypedText(double value) const
{
    // TypeValue sets this text before it normalizes: 2.5 is first read as 2.5, then as 3 after
    // rounding.
    return QLocale().toString(value, 'f', 6);
}

void TFloatSpinEdit::CheckChange()
{
    const double value = Value();
    if (value == m_lastValue)
        return;
    // Stored before the signal, so that a slot which sets the value again is compared with the new
    // number.
    m_lastValue = value;
    emit valueChanged(value);
}

} // namespace roder
