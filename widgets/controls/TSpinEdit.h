#pragma once
// Integer spin edit. It always reports an integer between Min and Max: a value set by code
// is clamped, the text is clamped when the field loses the focus, steps are clamped, and a
// text that is not an integer reads as Min. Only digits and sign characters can be typed.
#include "widgets/controls/TSpinField.h"

namespace roder {

class TSpinEdit : public TSpinField {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr); // 0..100, steps 1 / 10, value 0

    void SetRange(int minValue, int maxValue); // the value is clamped into the new range
    int MinValue() const { return m_numbers.min; }
    int MaxValue() const { return m_numbers.max; }
    void SetSteps(int arrowStep, int pageStep);
    int ArrowStep() const { return m_numbers.step; }
    int PageStep() const { return m_numbers.largeStep; }

    void SetValue(int value); // clamped; the text shows the clamped value
    int Value() const;        // the text as an integer, clamped; Min when it is none

    static int Clamp(long long value, int minValue, int maxValue);

    double NumericValue() const override { return Value(); }
    double Minimum() const override { return m_numbers.min; }
    double Maximum() const override { return m_numbers.max; }
    double SmallStep() const override { return m_numbers.step; }

signals:
    // Every change of Value(), by the user (typing, steps) or by code; not for an unchanged value.
    void valueChanged(int value);

protected:
    void Step(int direction, bool large) override;
    void Normalize() override;
    QString TypedText(double value) const override;

private:
    void CheckChange();

    TSpinNumbers<int> m_numbers{0, 100, 1, 10};
};

} // namespace roder
