#pragma once
// Numeric spin edit holding a number between its minimum and maximum, shown with no
// decimals (rounded to the nearest whole number). Code may also put a text in as written
// ("1250.0"); Value() is always the number that the text shows, clamped.
#include "widgets/controls/TSpinField.h"

namespace roder {

class TFloatSpinEdit : public TSpinField {
    Q_OBJECT
public:
    explicit TFloatSpinEdit(QWidget* parent = nullptr); // 0..100, steps 1 / 10, value 0

    void SetRange(double minValue, double maxValue);
    double MinValue() const { return m_numbers.min; }
    double MaxValue() const { return m_numbers.max; }
    void SetSteps(double step, double largeStep);
    double SmallStep() const override { return m_numbers.step; }
    double LargeStep() const { return m_numbers.largeStep; }

    void SetValue(double value);       // clamped, shown rounded to a whole number
    void SetText(const QString& text); // shown as written
    // The number the text shows (the locale's decimal separator or a point), clamped;
    // a text that is no number gives the last number the field held.
    double Value() const;

    double NumericValue() const override { return Value(); }
    double Minimum() const override { return m_numbers.min; }
    double Maximum() const override { return m_numbers.max; }

    // The text for a value: rounded to nearest (halves away from zero), no decimals.
    static QString WholeNumberText(double value);

signals:
    void valueChanged(double value); // every change of Value(), by the user or by code

protected:
    void Step(int direction, bool large) override;
    void Normalize() override;
    QString TypedText(double value) const override;

private:
    void CheckChange();
    double Clamp(double value) const;

    TSpinNumbers<double> m_numbers{0, 100, 1, 10};
};

} // namespace roder
