#pragma once
// The intro window: the intro picture for three seconds, then the welcome window.
// Timer1 runs from creation and acts once.
#include <QPointer>

#include "widgets/artwork/TPictureCache.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/layout/TTopLevelWindow.h"

class QTimer;

namespace roder {

class TForm3 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr QSize DesignClientSize = kDesignSize;
    static constexpr int IntroInterval = 3000; // ms

    // pictures: where the intro's picture is kept (none: drawn for this window).
    explicit TForm3(const TServices& services, int interval = IntroInterval, TPictureCache* pictures = nullptr,
                    QWidget* parent = nullptr);

    // The window that follows; made after the intro, so given afterwards.
    void SetWelcome(TTopLevelWindow* welcome);
    QTimer* Timer1() const { return m_timer1; }

    void Timer1Timer();
    void FormClose(); // closed by the window manager before its time: the program ends

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* m_timer1;
    QPointer<TTopLevelWindow> m_welcome;
};

} // namespace roder
