/*
 * Keeps an integer as the field's text and converts it back whenever Value is called. SetValue
 * changes the text, textChanged then runs CheckChange, and m_lastValue holds back the signal while
 * the clamped number stays the same. Typed text may lie out of range until Normalize rewrites it.
 */
#include "widgets/controls/TSpinEdit.h"

#include "widgets/controls/TFocusFrame.h"

#include <algorithm>
#include <cmath>

namespace roder {

TSpinEdit::TSpinEdit(QWidget* parent) : TSpinField(parent)
{
    TFocusFrame::Follow(this);
    setValidator(new TCharacterValidator(QStringLiteral("0123456789+-"), this));
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::textChanged, this, &TSpinEdit::CheckChange);
}

int TSpinEdit::Clamp(long long value, int minValue, int maxValue)
{
    // The long long parameter lets Step add to a value near the limits of int without overflow.
    return static_cast<int>(std::clamp<long long>(value, minValue, std::max(minValue, maxValue)));
}

void TSpinEdit::SetRange(int minValue, int maxValue)
{
    m_min = minValue;
    m_max = std::max(minValue, maxValue);
    SetValue(Value());
    // The number can change while the text does not: "150" reads as 100 under a maximum of 100,
    // but as 150 once the maximum is 200. No textChanged comes then, so the check is made here.
    CheckChange();
}

void TSpinEdit::SetSteps(int arrowStep, int pageStep)
{
    m_arrowStep = arrowStep;
    m_pageStep = pageStep;
}

void TSpinEdit::SetValue(int value)
{
    const QString text = QString::number(Clamp(value, m_min, m_max));
    if (text != this->text())
        setText(text);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const long long number = text().trimmed().toLongLong(&ok);
    return ok ? Clamp(number, m_min, m_max) : m_min;
}

void TSpinEdit::Step(int direction, bool large)
{
    const long long step = large ? m_pageStep : m_arrowStep;
    SetValue(Clamp(static_cast<long long>(Value()) + direction * step, m_min, m_max));
}

void TSpinEdit::Normalize()
{
    SetValue(Value());
}

QString TSpinEdit::TypedText(double value) const
{
    // Whole numbers only; beyond any range the field can have, the bound is what leaving gives.
    return QString::number(std::llround(std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : m_min));
}

void TSpinEdit::CheckChange()
{
    const int value = Value();
    if (value == m_lastValue)
        return;
    m_lastValue = value;
    emit valueChanged(value);
}

} // namespace roder
