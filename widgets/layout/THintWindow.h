#pragma once
// The application's hint window: aqua fill with rounded corners, a 4-pixel black shadow,
// Arial 13 pixels in the hint text colour; it hides itself 3500 ms after it is shown.
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

namespace roder {

class THintWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHideInterval = 3500; // ms
    static constexpr int ShadowDepth = 4;

    explicit THintWindow(QWidget* parent = nullptr);

    // Shows the text below and right of the pointer position (kept on the screen).
    void ShowHint(const QString& text, const QPoint& globalPointer);
    QString Text() const { return m_text; }

    void SetHideInterval(int milliseconds);
    int HideInterval() const { return m_hideTimer.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainterPath Shape() const; // the body; the shadow is the same shape moved by ShadowDepth

    QString m_text;
    QTimer m_hideTimer;
};

} // namespace roder
