#include "services/TMessageBoxes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "services/AppTitle.h"

namespace roder {

namespace {

// A box sized for its text only: a short text left the caption cut ("Korv...anel").
class TCaptionedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // fixes the box's size for its text
        Widen();
        // The title bar is known once the window manager has framed the box: measured again then.
        if (QWindow* window = windowHandle())
            window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == windowHandle())
            QTimer::singleShot(0, this, [this] { Widen(); });
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void Widen()
    {
        const QRect frame = frameGeometry();
        const int sides = std::max(0, frame.width() - width());
        const int needed = TMessageBoxes::CaptionWidth(windowTitle(), geometry().top() - frame.top()) - sides;
        if (width() >= needed)
            return;
        const int grown = needed - width();
        setFixedWidth(needed);
        if (isVisible())
            move(x() - grown / 2, y()); // still centred where it stood
    }
};

bool OnScreen(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() && window->windowHandle() &&
           window->windowHandle()->isExposed();
}

// The window a box belongs to, so that it stands above a window the player sees. A window
// whose load raised the box is not on the screen yet: owned by it, the box would open behind
// the panel the player clicked on.
QWidget* Owner(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    if (OnScreen(window))
        return window;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (OnScreen(shown) && shown->windowType() != Qt::ToolTip && shown->windowType() != Qt::Popup)
            return shown;
    return window;
}

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    TCaptionedBox box(icon, caption, text, QMessageBox::Ok, Owner(parent));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

int TMessageBoxes::CaptionWidth(const QString& caption, int titleBar)
{
    // The desktop's title font, bold as window managers draw an active window's caption.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics title(font);
    const int bar =
        std::max({title.height() + 8, titleBar, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight)});
    // An icon and three buttons, each about as wide as the bar is high, and some margin.
    return title.horizontalAdvance(caption) + 4 * bar + 24;
}

void TMessageBoxes::Error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(text));
}

void TMessageBoxes::Warning(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void TMessageBoxes::Information(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

} // namespace roder
