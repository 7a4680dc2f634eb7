#pragma once
// A private desktop for the real program: an X server of its own (Xvfb, on a display it picks
// itself), optionally a window manager (openbox) and a sound server (pulseaudio with a null
// output), with a home, a runtime folder and no session bus of their own. Input goes through
// the X server's test extension (xdotool), as a player's would; what the program shows is read
// back from the server (windows, pixels).
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <vector>

namespace roder::test {

// Polls `condition` until it holds or `timeoutMs` has passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

class TDesktop {
public:
    struct TOptions {
        bool windowManager = false;
        bool soundServer = true;
        QSize screen{1024, 768};
        // The scale a player sets: for Qt programs (QT_SCALE_FACTOR) and openbox's fonts; 1: none.
        double scale = 1;
    };
    explicit TDesktop(TOptions options);
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    // Why the desktop could not be set up (a missing tool or a server that did not start);
    // empty when it is up.
    QString Problem() const { return m_problem; }
    // The problem is a tool that is not installed, not a server that failed.
    bool ToolMissing() const { return m_toolMissing; }
    // The environment for a program on this desktop.
    QProcessEnvironment Environment() const;

    // A viewable window with a title, its client area in screen coordinates.
    struct TWindow {
        xcb_window_t id = 0;
        QRect rect;
    };
    std::vector<TWindow> Windows(const QString& title) const;
    // Viewable windows that bypass the window manager (menus, hints), on the screen.
    std::vector<QRect> OverrideRedirectWindows() const;
    QImage Grab(const QRect& area) const;

    // xdotool with these arguments; whether it succeeded.
    bool Input(const QStringList& arguments) const;
    // The window the window manager has made active (0: none, or no window manager).
    xcb_window_t ActiveWindow() const;
    // The pointer is over no window: on the desktop.
    bool PointerOnDesktop() const;
    // WM_DELETE_WINDOW, as a window manager sends it for its close box.
    void SendDeleteWindow(xcb_window_t window) const;

private:
    bool StartServer();
    bool StartWindowManager();
    bool StartSoundServer();
    xcb_atom_t Atom(const char* name) const;
    QString Title(xcb_window_t window) const;
    void CollectWindows(xcb_window_t parent, const QString& title, std::vector<TWindow>& found) const;

    TOptions m_options;
    QTemporaryDir m_home;
    QString m_problem;
    bool m_toolMissing = false;
    QString m_display;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_sound;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_root = 0;
};

// The real program, copied into a synthetic game folder and started there on the desktop.
class TRealProgram {
public:
    TRealProgram(const TDesktop& desktop, const QString& program);
    ~TRealProgram();
    bool Started() const { return m_started; }
    QString GameFolder() const { return m_folder.path(); }
    // Waits for the end; whether it came, with exit status 0, in time.
    bool EndsCleanly(int timeoutMs);
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    QString Output() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_started = false;
};

// The program's window with this title whose size `matches`, once it is on the screen; id 0
// when it does not come in `timeoutMs` or the program ends first.
TDesktop::TWindow WaitForWindow(const TDesktop& desktop, const TRealProgram& program, const QString& title,
                                const std::function<bool(QSize)>& matches, int timeoutMs);

} // namespace roder::test
