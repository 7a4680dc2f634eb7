/*
 * Gives GUI tests an X display of their own and runs the real program on it. Construction starts
 * the servers in order, the X server first because it yields the display name, connection and root
 * window the rest depends on, and stops at the first failure with the reason in m_problem.
 * Environment() is what ties the child processes to this display and private home instead of the
 * caller's session. Window queries ask the X server afresh on each call, and waiting is done by
 * polling through WaitUntil. TRealProgram puts the program into a generated game folder and starts
 * it there, and WaitForWindow watches desktop and program together.
 */
#include "app/TDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

#include "tools/SyntheticGame.h"

namespace roder::test {

namespace {

constexpr int StartTimeout = 30000; // ms; a loaded machine starts servers slowly

// xcb hands out replies allocated with malloc and owned by the caller, so they need free() rather
// than delete. A failed request gives a null reply, which the unique_ptr simply holds without
// calling this.
template <typename T> struct TFree {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree<T>>;

// Empty when the tool is not on the PATH, which the TDesktop constructor checks before it starts
// anything.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// time spent inside the condition counts too, but is not cut short: one that blocks for 100 ms can
// overrun the limit by about that much.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Failures are reported through members, not exceptions. m_toolMissing sets a machine without the
// tools apart from a server that was found but failed to start.
TDesktop::TDesktop(TOptions options) : m_options(options)
{
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool")};
    if (options.windowManager)
        tools << QStringLiteral("openbox");
    if (options.soundServer)
        tools << QStringLiteral("pulseaudio");
    for (const QString& tool : tools)
        if (Tool(tool.toLatin1().constData()).isEmpty()) {
            m_problem = tool + QStringLiteral(" is missing (tools/ensure-packages.sh installs it)");
            m_toolMissing = true;
            return;
        }
    // XDG_RUNTIME_DIR points here and the sound server's socket is created in it. Such a directory
    // is meant to be open to its owner alone, hence the permissions.
    QDir(m_home.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The short-circuit order matters: StartWindowManager uses the m_x and m_root that StartServer
    // sets. After a failure the later servers are not tried, so m_problem keeps the first cause,
    // and the destructor ends whatever did start.
    if (!StartServer() || (options.windowManager && !StartWindowManager()) ||
        (options.soundServer && !StartSoundServer()))
        return;
}

TDesktop::~TDesktop()
{
    // The program on it has ended or been killed by its owner; the servers go in reverse.
    for (QProcess* process : {&m_sound, &m_windowManager}) {
        // A process that was never started is also NotRunning, so this works after a constructor
        // that returned early.
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }
    // Disconnect while the server still runs. A connection that came up with an error is released
    // here as well, since xcb_connect returns an object even then.
    if (m_x)
        xcb_disconnect(m_x);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }
}

QProcessEnvironment TDesktop::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drop what leads to the caller's display, sound server or session first; the inserts below
    // then add back only the private values.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS",
                             "XDG_SESSION_TYPE", "QT_QPA_PLATFORM", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    // A bus that is not there: nothing of the caller's session, and none started on demand.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + m_home.filePath(QStringLiteral("no-bus")));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    // Still empty while StartServer prepares Xvfb itself, which needs no DISPLAY.
    if (!m_display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), m_display);
    // Must name the same socket as StartSoundServer.
    if (m_options.soundServer)
        environment.insert(QStringLiteral("PULSE_SERVER"),
                           QStringLiteral("unix:") + m_home.filePath(QStringLiteral("run/native")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A factor set by the caller must not leak in, so at scale 1 the variable is absent
    // altogether.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (m_options.scale != 1)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(m_options.scale));
    return environment;
}

bool TDesktop::StartServer()
{
    // The server picks a free display and writes its number to the given descriptor.
    m_server.setProcessEnvironment(Environment());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // Descriptor 1 is standard output, which is where the number is read below. A 1280 by 720
    // screen becomes "1280x720x24"; Grab relies on that depth of 24.
    m_server.start(Tool("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    const bool told = WaitUntil(
        [&] {
            // Waiting here also lets QProcess notice output and exit without an event loop. The
            // number may arrive in pieces, so it is gathered until the newline shows it is
            // complete.
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        StartTimeout);
    // The wait also succeeds when the server has exited, so the newline decides whether a display
    // number came.
    if (!told || !number.contains('\n')) {
        m_problem = QStringLiteral("Xvfb did not start");
        return false;
    }
    // "99\n" becomes ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    m_x = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_x)) {
        m_problem = QStringLiteral("no connection to Xvfb on ") + m_display;
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    return true;
}

bool TDesktop::StartWindowManager()
{
    if (m_options.scale != 1) {
        // A player who scales the desktop scales the window manager's fonts with it.
        QFile system(QStringLiteral("/etc/xdg/openbox/rc.xml"));
        if (!system.open(QIODevice::ReadOnly)) {
            m_problem = QStringLiteral("openbox's rc.xml is missing");
            return false;
        }
        QString config = QString::fromUtf8(system.readAll());
        const QRegularExpression size(QStringLiteral("<size>(\\d+)</size>"));
        // Each search resumes where the last match ended; starting over would scale the first size
        // forever. With scale 2, "<size>8</size>" (14 characters) grows to 15, and the search
        // resumes on its final ">", too late to match the same element again.
        for (auto match = size.match(config); match.hasMatch(); match = size.match(config, match.capturedEnd())) {
            // Rounded to a whole number: 9 at scale 1.5 is 13.5 and becomes 14.
            const QString scaled =
                QStringLiteral("<size>%1</size>").arg(qRound(match.captured(1).toInt() * m_options.scale));
            config.replace(match.capturedStart(), match.capturedLength(), scaled);
        }
        // Lies under the XDG_CONFIG_HOME set by Environment(), where openbox looks before the
        // system's file. The file object closes at the end of this block, so the text is on disk
        // before openbox starts.
        QDir(m_home.path()).mkpath(QStringLiteral("config/openbox"));
        QFile own(m_home.filePath(QStringLiteral("config/openbox/rc.xml")));
        if (!own.open(QIODevice::WriteOnly) || own.write(config.toUtf8()) < 0) {
            m_problem = QStringLiteral("no openbox configuration written");
            return false;
        }
    }
    m_windowManager.setProcessEnvironment(Environment());
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(Tool("openbox"), {QStringLiteral("--sm-disable")});
    // Up once it has named itself on the root window.
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    const bool up = WaitUntil(
        [&] {
            TReply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
            return (reply && xcb_get_property_value_length(reply.get()) > 0) ||
                   m_windowManager.state() == QProcess::NotRunning;
        },
        StartTimeout);
    // The wait also ends when the process is not running, so the state is checked again to tell
    // that from success.
    if (!up || m_windowManager.state() == QProcess::NotRunning) {
        m_problem = QStringLiteral("openbox did not start");
        return false;
    }
    return true;
}

bool TDesktop::StartSoundServer()
{
    const QString socket = m_home.filePath(QStringLiteral("run/native"));
    m_sound.setProcessEnvironment(Environment());
    m_sound.setStandardOutputFile(QProcess::nullDevice());
    m_sound.setStandardErrorFile(QProcess::nullDevice());
    // "-n" skips the default startup script, leaving just the two modules named here: the socket,
    // open without a cookie, and a sink that discards sound and needs no hardware. Without
    // daemonizing, the server stays the child that m_sound can watch and terminate, and the
    // negative idle time keeps it up while no client is connected.
    m_sound.start(Tool("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                   QStringLiteral("--load=module-null-sink")});
    // The socket's appearance is the sign that clients can connect.
    const bool up =
        WaitUntil([&] { return QFileInfo::exists(socket) || m_sound.state() == QProcess::NotRunning; }, StartTimeout);
    if (!up || m_sound.state() == QProcess::NotRunning) {
        m_problem = QStringLiteral("pulseaudio did not start");
        return false;
    }
    return true;
}

// The 0 asks the server to create an unknown atom, so a property can be watched before another
// client has ever named it. Gives XCB_ATOM_NONE if the request fails.
xcb_atom_t TDesktop::Atom(const char* name) const
{
    TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString TDesktop::Title(xcb_window_t window) const
{
    // The UTF-8 name is preferred and the older WM_NAME is the fallback. The length of 256 counts
    // 32-bit units, so at most 1024 bytes of a title are read. The value has no terminating zero,
    // hence the explicit length.
    for (xcb_atom_t property : {Atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    return {};
}

// Walks the tree depth first and appends visible windows whose title matches exactly. It descends
// into matching windows too, so a parent and child sharing the title are both listed.
void TDesktop::CollectWindows(xcb_window_t parent, const QString& title, std::vector<TWindow>& found) const
{
    TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_x, xcb_query_tree(m_x, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t child = children[i];
        TReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, child), nullptr));
        // A window can vanish between the tree query and this one, giving no reply. Skipping the
        // whole subtree loses nothing, because a window is viewable only if its ancestors are
        // mapped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (Title(child) == title) {
            TReply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, child), nullptr));
            // Geometry positions are relative to the parent, which may be a frame, so the window's
            // own corner is translated to the root. A borderless client at (1, 20) in a borderless
            // frame at (100, 50) gives (101, 70).
            TReply<xcb_translate_coordinates_reply_t> origin(
                xcb_translate_coordinates_reply(m_x, xcb_translate_coordinates(m_x, child, m_root, 0, 0), nullptr));
            if (geometry && origin)
                found.push_back({child, QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height)});
        }
        CollectWindows(child, title, found); // inside a window manager's frame
    }
}

std::vector<TDesktop::TWindow> TDesktop::Windows(const QString& title) const
{
    std::vector<TWindow> found;
    if (m_x)
        CollectWindows(m_root, title, found);
    return found;
}

// Looks at direct children of the root only: window managers do not put frames around
// override-redirect windows such as menus and tooltips. For the same reason their geometry is
// already in screen coordinates.
std::vector<QRect> TDesktop::OverrideRedirectWindows() const
{
    std::vector<QRect> found;
    TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_x, xcb_query_tree(m_x, m_root), nullptr));
    if (!tree)
        return found;
    const QRect screen(QPoint(0, 0), m_options.screen);
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        TReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, children[i]), nullptr));
        if (!attributes || !attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        TReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, children[i]), nullptr));
        if (!geometry)
            continue;
        const QRect rect(geometry->x, geometry->y, geometry->width, geometry->height);
        if (rect.width() > 1 && rect.height() > 1 && screen.intersects(rect)) // not a window manager's helper
            found.push_back(rect);
    }
    return found;
}

// Reads from the root, so the picture shows whatever covers the area, not one window's content.
// The area must lie within the screen, or the server refuses the request and the result is a null
// image.
QImage TDesktop::Grab(const QRect& area) const
{
    TReply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(m_x,
                            xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(area.x()),
                                          static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                                          static_cast<uint16_t>(area.height()), ~0u),
                            nullptr));
    // Four bytes a pixel: 100 by 50 needs 20000. The QImage below only wraps the reply's buffer,
    // so copy() must take the pixels before the reply is freed on return.
    if (!image || xcb_get_image_data_length(image.get()) < area.width() * area.height() * 4)
        return {};
    // 24 bits deep, 32 per pixel: the layout of RGB32.
    return QImage(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32)
        .copy();
}

// Blocks until xdotool is done; true means it started, ended in time and returned 0. On a timeout
// the local QProcess is destroyed, which kills the tool.
bool TDesktop::Input(const QStringList& arguments) const
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.start(Tool("xdotool"), arguments);
    return xdotool.waitForFinished(StartTimeout) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// The window manager maintains this property on the root. 0, which is no valid window, stands for
// no active window or no answer; the length check makes sure a full 32-bit id is there to read.
xcb_window_t TDesktop::ActiveWindow() const
{
    TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_x, xcb_get_property(m_x, 0, m_root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The reply's child is the top-level window under the pointer, frames included, so none means the
// bare root.
bool TDesktop::PointerOnDesktop() const
{
    TReply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(m_x, xcb_query_pointer(m_x, m_root), nullptr));
    return reply && reply->child == XCB_WINDOW_NONE;
}

// Asks politely, as a title bar's close button does: the program gets the event and decides how to
// react, and nothing here waits for it.
void TDesktop::SendDeleteWindow(xcb_window_t window) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window.
    xcb_send_event(m_x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // No reply is awaited, so without the flush the request could stay in xcb's buffer.
    xcb_flush(m_x);
}

// If the copy fails, no process is started. The environment is taken from the desktop at this
// moment, so its servers must already be up.
TRealProgram::TRealProgram(const TDesktop& desktop, const QString& program)
{
    const QString folder = m_folder.path() + QLatin1Char('/');
    synthetic::MakeSyntheticGameFolder(folder.toStdString());
    // The Windows build runs under Wine, in the caller's prefix.
    const bool windows = program.endsWith(QStringLiteral(".exe"));
    const QString copy = folder + (windows ? QStringLiteral("roder.exe") : QStringLiteral("roder"));
    if (!QFile::copy(program, copy))
        return;
    m_process.setProcessEnvironment(desktop.Environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder.filePath(QStringLiteral("output.log")));
    // The working directory is deliberately not the game folder, so relative paths do not lead to
    // the game's files.
    m_process.setWorkingDirectory(QStringLiteral("/"));
    if (windows)
        m_process.start(Tool("wine"), {copy});
    else
        m_process.start(copy, {});
    m_started = m_process.waitForStarted(StartTimeout);
}

// Destroy this before the TDesktop, whose destructor expects the program to be gone already;
// declaring it after the desktop does that.
TRealProgram::~TRealProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

// The state comes first because waitForFinished returns false for a process that has already
// ended. A timeout, a crash or a nonzero exit code gives false.
bool TRealProgram::EndsCleanly(int timeoutMs)
{
    return (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs)) &&
           m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

// Reads the whole log from its start on each call, with standard output and error mixed; empty if
// it cannot be opened.
QString TRealProgram::Output() const
{
    QFile log(m_folder.filePath(QStringLiteral("output.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

// Returns the first window with this title whose size is accepted, so a test can wait for a resize
// as well as for an appearance. If the program stops running or time runs out, the result is a
// default TWindow, which callers have to check for.
TDesktop::TWindow WaitForWindow(const TDesktop& desktop, const TRealProgram& program, const QString& title,
                                const std::function<bool(QSize)>& matches, int timeoutMs)
{
    TDesktop::TWindow found;
    WaitUntil(
        [&] {
            for (const TDesktop::TWindow& window : desktop.Windows(title))
                if (matches(window.rect.size())) {
                    found = window;
                    return true;
                }
            return !program.Running();
        },
        timeoutMs);
    return found;
}

} // namespace roder::test
