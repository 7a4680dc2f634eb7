/*
 * A whole-number field whose text holds the value: Value() parses and clamps it at each call.
 * SetValue writes the clamped number, also for Step and Normalize, and a changed text runs
 * CheckChange, which emits valueChanged if m_numbers reports a change.
 */
#include "widgets/controls/TSpinEdit.h"

#include <algorithm>
#include <cmath>

#include "widgets/controls/TFocusFrame.h"

namespace roder {

TSpinEdit::TSpinEdit(QWidget* parent) : TSpinField(parent)
{
    TFocusFrame::Follow(this);
    setValidator(new TCharacterValidator(QStringLiteral("0123456789+-"), this));
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, &TSpinEdit::CheckChange);
}

// Takes a long long so that a sum beyond int is cut to the range before it is narrowed.
int TSpinEdit::Clamp(long long value, int minValue, int maxValue)
{
    return static_cast<int>(std::clamp<long long>(value, minValue, std::max(minValue, maxValue)));
}

void TSpinEdit::SetRange(int minValue, int maxValue)
{
    m_numbers.min = minValue;
    m_numbers.max = std::max(minValue, maxValue);
    SetValue(Value());
    // The value can change while the text does not: "150" counts as 100 up to a maximum of 100,
    // but as 150 once that is 200.
    CheckChange();
}

void TSpinEdit::SetSteps(int arrowStep, int pageStep)
{
    m_numbers.step = arrowStep;
    m_numbers.largeStep = pageStep;
}

void TSpinEdit::SetValue(int value)
{
    const QString text = QString::number(Clamp(value, m_numbers.min, m_numbers.max));
    if (text != this->text())
        setText(text);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const long long number = text().trimmed().toLongLong(&ok);
    // Empty text or a lone "-" gives the minimum.
    return ok ? Clamp(number, m_numbers.min, m_numbers.max) : m_numbers.min;
}

void TSpinEdit::Step(int direction, bool large)
{
    const long long step = large ? m_numbers.largeStep : m_numbers.step;
    SetValue(Clamp(static_cast<long long>(Value()) + direction * step, m_numbers.min, m_numbers.max));
}

void TSpinEdit::Normalize()
{
    // Rewrites what was typed in plain form, "+007" as "7".
    SetValue(Value());
}

QString TSpinEdit::TypedText(double value) const
{
    // Whole numbers only; beyond any range the field can have, the bound is what leaving gives.
    return QString::number(std::llround(std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : m_numbers.min));
}

void TSpinEdit::CheckChange()
{
    if (const int value = Value(); m_numbers.Changed(value))
        emit valueChanged(value);
}

} // namespace roder
