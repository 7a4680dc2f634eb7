// The panel as the player feels it, measured from outside the process: on an X server of its
// own (Xvfb), the probe starts the program as shipped (roder, with its real sound player and
// boxes, from a synthetic game folder it lies in) and its two bare twins (roder_bench_twin,
// the same windows of plain Qt widgets: a light one, and one showing the same pictures,
// decoded from PNG files before its first window shows) as separate processes, in
// interleaved turns, sends input through the X server (XTest) with the pointer already resting
// where it presses, and takes the time from the input to the end of the first burst of
// painting it causes on screen (XDamage, watched from before each window maps):
//  - the program's start to the intro painted;
//  - welcome window's mode button to the panel painted;
//  - a page button, pressed as soon as the panel has painted, to the last damage of the page
//    host, and the same page again;
//  - each separate window's opener to the window's last damage, first open and again;
//  - resident memory, read from /proc, once every page and window has been opened;
//  - a soak: each page and window opened RODER_BENCH_SOAK times (2000) after 50 to warm up,
//    the resident size printed every 100.
// Turns: RODER_BENCH_RUNS (default 7); the table gives medians, each beside both twins' and
// its goal, which is set against the twin with pictures.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BenchDisplay.h"
#include "BenchSamples.h"
#include "Description.h"
#include "tools/SyntheticGame.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench::TControlDesc;
using bench::TDescription;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

const char* const kPages[] = {"gameplay", "graphics", "flynow", "sound"};
const char* const kWindows[] = {"Form8", "Form6", "Form5"};
const char* WindowTitle(const std::string& name)
{
    return name == "Form8" ? "map icons" : name == "Form6" ? "gunner arcs" : "missions";
}

struct TRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Meets(int ox, int oy, int ow, int oh) const { return ox < x + w && x < ox + ow && oy < y + h && y < oy + oh; }
};

struct TDamage {
    xcb_window_t window;
    Clock::time_point at;
    TRect area;
};

// One program under the probe's eyes: its process, its windows and the damage they take.
class TWatched {
public:
    TWatched(const TDescription& d, std::vector<std::string> command) : m_d(d)
    {
        m_x = xcb_connect(nullptr, nullptr);
        const xcb_setup_t* setup = xcb_get_setup(m_x);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_x, &xcb_damage_id);
        m_damageEvent = damage ? damage->first_event + XCB_DAMAGE_NOTIFY : 0;
        std::free(xcb_damage_query_version_reply(m_x, xcb_damage_query_version(m_x, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = Atom("WM_PROTOCOLS");
        m_delete = Atom("WM_DELETE_WINDOW");
        xcb_flush(m_x);
        std::vector<char*> args;
        for (std::string& a : command)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        m_started = Clock::now();
        if (posix_spawn(&m_pid, args[0], &files, nullptr, args.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~TWatched()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        xcb_disconnect(m_x);
    }
    bool Running() const { return m_pid > 0; }
    Clock::time_point Started() const { return m_started; }

    // Reads events until `done` holds or `ms` pass; false on the timeout.
    bool PumpUntil(const std::function<bool()>& done, int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min<long long>(left, 20)));
            Read();
        }
        return true;
    }
    // Waits until nothing has been damaged that `counts` for `quietMs`; the last such damage.
    std::optional<Clock::time_point> LastDamage(Clock::time_point since,
                                                const std::function<bool(const TDamage&)>& counts, int quietMs,
                                                int maxMs = 5000)
    {
        std::optional<Clock::time_point> last;
        const auto end = since + std::chrono::milliseconds(maxMs);
        std::size_t seen = 0;
        while (Clock::now() < end) {
            for (; seen < m_damage.size(); ++seen)
                if (m_damage[seen].at >= since && counts(m_damage[seen]))
                    last = m_damage[seen].at;
            const auto from = last ? *last : since;
            if (last && Clock::now() - from >= std::chrono::milliseconds(quietMs))
                break;
            pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
            poll(&fd, 1, 5);
            Read();
        }
        return last;
    }

    // The mapped window of a described window's size, mapped at or after `since`.
    xcb_window_t MappedSince(const std::string& name, Clock::time_point since) const
    {
        const bench::TBoxDesc* box = m_d.Window(name);
        for (const auto& [window, info] : m_windows)
            if (box && info.mapped && info.mappedAt >= since && info.w == box->w && info.h == box->h)
                return window;
        return 0;
    }
    bool Mapped(xcb_window_t window) const
    {
        const auto it = m_windows.find(window);
        return it != m_windows.end() && it->second.mapped;
    }
    std::optional<Clock::time_point> FirstDamage(xcb_window_t window, Clock::time_point since) const
    {
        for (const TDamage& d : m_damage)
            if (d.window == window && d.at >= since)
                return d.at;
        return std::nullopt;
    }

    // A control's centre on the screen, given the window it is in (and the page host's offset
    // for a page's controls).
    std::pair<int, int> Centre(xcb_window_t window, const TControlDesc& c, bool onPage) const
    {
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(m_x, xcb_translate_coordinates(m_x, window, m_root, 0, 0), nullptr);
        int x = r ? r->dst_x : 0, y = r ? r->dst_y : 0;
        std::free(r);
        if (onPage) {
            x += m_d.hostX;
            y += m_d.hostY;
        }
        return {x + c.x + c.w / 2, y + c.y + c.h / 2};
    }
    // Moves the pointer there and, once nothing has been painted for `restMs` (its hover shown),
    // clicks (twice for a double click); the time the press went. restMs 0: at once.
    Clock::time_point Click(std::pair<int, int> at, bool twice, int restMs)
    {
        MovePointer(at);
        if (restMs > 0)
            Rest(restMs);
        const auto sent = Clock::now();
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            xcb_test_fake_input(m_x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
            xcb_test_fake_input(m_x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        }
        xcb_flush(m_x);
        return sent;
    }
    // Until nothing has been damaged for `quietMs` (5 s at most).
    void Rest(int quietMs)
    {
        const auto end = Clock::now() + std::chrono::seconds(5);
        auto quietSince = Clock::now();
        std::size_t seen = m_damage.size();
        while (Clock::now() < end && Clock::now() - quietSince < std::chrono::milliseconds(quietMs)) {
            pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
            poll(&fd, 1, 2);
            Read();
            if (m_damage.size() != seen) {
                seen = m_damage.size();
                quietSince = Clock::now();
            }
        }
    }
    void MovePointer(std::pair<int, int> at)
    {
        xcb_test_fake_input(m_x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(at.first),
                            static_cast<std::int16_t>(at.second), 0);
        xcb_flush(m_x);
    }
    // What a window manager sends when its close box is pressed.
    void Close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_delete;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(m_x);
    }
    // Resident KiB by mapping (file name, or [heap], [anon]...), from /proc.
    std::map<std::string, long> ResidentByMapping() const
    {
        std::map<std::string, long> kib;
        std::ifstream smaps("/proc/" + std::to_string(m_pid) + "/smaps");
        std::string line, name;
        while (std::getline(smaps, line)) {
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
                const std::size_t slash = line.find_first_of("/[");
                name = slash == std::string::npos ? "[anon]" : line.substr(slash);
            } else if (line.rfind("Rss:", 0) == 0) {
                kib[name] += std::atol(line.c_str() + 4);
            }
        }
        return kib;
    }
    long ResidentKiB() const
    {
        long pages = 0, resident = 0;
        std::ifstream("/proc/" + std::to_string(m_pid) + "/statm") >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
    void ForgetDamage() { m_damage.clear(); }
    // Every damage of a window since `since`, to standard error.
    void Trace(xcb_window_t window, Clock::time_point since, const std::string& who)
    {
        for (const TDamage& d : m_damage)
            if (d.window == window && d.at >= since)
                std::fprintf(stderr, "%s damage +%.2f ms %dx%d+%d+%d\n", who.c_str(), Ms(d.at - since), d.area.w,
                             d.area.h, d.area.x, d.area.y);
    }

private:
    struct TWindowInfo {
        bool mapped = false;
        Clock::time_point mappedAt;
        int w = 0, h = 0;
    };
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            m_x, xcb_intern_atom(m_x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = r ? r->atom : 0;
        std::free(r);
        return atom;
    }
    void Read()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_x)) {
            const auto now = Clock::now();
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched before it maps: a watch made on a mapped window reports all of it at once.
                const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                xcb_damage_create(m_x, xcb_generate_id(m_x), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_x);
            } else if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                TWindowInfo& info = m_windows[window];
                if (!info.mapped) {
                    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, window), nullptr);
                    info.w = g ? g->width : 0;
                    info.h = g ? g->height : 0;
                    std::free(g);
                    info.mapped = true;
                    info.mappedAt = now;
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                m_windows[reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window].mapped = false;
            } else if (type == XCB_DESTROY_NOTIFY) {
                m_windows.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            } else if (m_damageEvent && type == m_damageEvent) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                m_damage.push_back({d->drawable, now, {d->area.x, d->area.y, d->area.width, d->area.height}});
            }
            std::free(event);
        }
    }

    const TDescription& m_d;
    xcb_connection_t* m_x = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
    xcb_atom_t m_protocols = 0, m_delete = 0;
    pid_t m_pid = 0;
    Clock::time_point m_started;
    std::map<xcb_window_t, TWindowInfo> m_windows;
    std::vector<TDamage> m_damage;
};

using bench::Median;
using bench::Samples;
void Note(const std::string& name, std::optional<double> value)
{
    if (value)
        Samples()[name].push_back(*value);
}

constexpr int QuietMs = 250; // longer than any pause inside one response, shorter than a caret's blink
constexpr int RestMs = 150;  // the pointer's rest before a press: its hover painted and over

// The three programs of each turn: the shipped program and its two twins.
const char* const kWho[] = {"roder", "light", "pictures"};

// The program's start to the end of the intro's first burst of painting; then the welcome
// window painted and settled, and its mode button to the end of the panel's first burst of
// painting. The panel's window, or 0.
// `eager`: the mode button is pressed as soon as the welcome window has painted, while the
// program may still be working ahead, the pointer not resting first.
xcb_window_t ToPanel(TWatched& w, const TDescription& d, const std::string& who, bool eager = false)
{
    const auto start = w.Started();
    xcb_window_t intro = 0;
    if (w.PumpUntil([&] { return (intro = w.MappedSince("Form3", start)) && w.FirstDamage(intro, start); }, 20000)) {
        const xcb_window_t target = intro;
        const auto painted = w.LastDamage(
            start, [&](const TDamage& g) { return g.window == target; }, QuietMs);
        if (!eager && painted)
            Note("intro/" + who, Ms(*painted - start));
    }
    xcb_window_t welcome = 0;
    if (!w.PumpUntil([&] { return (welcome = w.MappedSince("Form1", start)) && w.FirstDamage(welcome, start); }, 20000))
        return 0;
    const TControlDesc* mode = d.Opener("Form2");
    if (!eager)
        w.Rest(QuietMs); // the welcome window settled
    const auto pressed = w.Click(w.Centre(welcome, *mode, false), false, eager ? 0 : RestMs);
    xcb_window_t panel = 0;
    if (!w.PumpUntil([&] { return (panel = w.MappedSince("Form2", pressed)) && w.FirstDamage(panel, pressed); }, 5000))
        return 0;
    const xcb_window_t target = panel;
    const auto painted = w.LastDamage(
        pressed, [&](const TDamage& g) { return g.window == target; }, QuietMs);
    if (painted)
        Note((eager ? "panel-eager/" : "panel/") + who, Ms(*painted - pressed));
    if (std::getenv("RODER_PROBE_TRACE")) {
        w.Trace(intro, start, who + " intro");
        w.Trace(panel, pressed, who + " panel");
    }
    return panel;
}

// A page button to the last damage of the page host; the page's figure, or nothing.
std::optional<double> OpenPage(TWatched& w, const TDescription& d, xcb_window_t panel, const std::string& page,
                               int quietMs = QuietMs, int restMs = RestMs)
{
    const TControlDesc* button = d.Opener(page);
    const auto pressed = w.Click(w.Centre(panel, *button, false), false, restMs);
    const TRect host{d.hostX, d.hostY, d.hostW, d.hostH};
    const auto last = w.LastDamage(
        pressed,
        [&](const TDamage& g) { return g.window == panel && host.Meets(g.area.x, g.area.y, g.area.w, g.area.h); },
        quietMs);
    if (!last)
        return std::nullopt;
    return Ms(*last - pressed);
}

// A separate window's opener to the window's last damage; the window stays open.
std::optional<double> OpenWindow(TWatched& w, const TDescription& d, xcb_window_t panel, const std::string& name,
                                 xcb_window_t& window, int quietMs = QuietMs, int restMs = RestMs)
{
    const TControlDesc* opener = d.Opener(name);
    const auto pressed = w.Click(w.Centre(panel, *opener, true), opener->how == "dblclick", restMs);
    window = 0;
    if (!w.PumpUntil([&] { return (window = w.MappedSince(name, pressed)) != 0; }, 5000))
        return std::nullopt;
    const xcb_window_t target = window;
    const auto last = w.LastDamage(
        pressed, [&](const TDamage& g) { return g.window == target; }, quietMs);
    if (!last)
        return std::nullopt;
    return Ms(*last - pressed);
}

bool CloseWindow(TWatched& w, xcb_window_t window)
{
    w.Close(window);
    return w.PumpUntil([&] { return !w.Mapped(window); }, 5000);
}

// Where the probe runs things: the synthetic game folder with the program in it, and the
// description the twins are built from.
struct TPlaces {
    std::string program; // the shipped program, in the game folder as a player has it
    std::string description;
};

// RODER_BENCH_WRAP: a program the panel runs under (a heap profiler, say), by its full path,
// with its arguments separated by blanks.
std::vector<std::string> Command(const std::string& who, const TPlaces& places)
{
    std::vector<std::string> command;
    const char* wrap = std::getenv("RODER_BENCH_WRAP");
    if (wrap && who == "roder")
        for (std::string word; const char c : std::string(wrap) + ' ') {
            if (c != ' ')
                word += c;
            else if (!word.empty())
                command.push_back(std::exchange(word, {}));
        }
    if (who == "roder")
        command.push_back(places.program);
    else
        command.insert(command.end(), {TWIN_BIN, places.description});
    if (who == "pictures")
        command.push_back("--pictures");
    return command;
}

// One process: its intro only.
void IntroRun(const TDescription& d, const TPlaces& places, const std::string& who)
{
    TWatched w(d, Command(who, places));
    const auto start = w.Started();
    xcb_window_t intro = 0;
    if (!w.PumpUntil([&] { return (intro = w.MappedSince("Form3", start)) && w.FirstDamage(intro, start); }, 20000))
        return;
    const xcb_window_t target = intro;
    if (const auto painted = w.LastDamage(
            start, [&](const TDamage& g) { return g.window == target; }, QuietMs))
        Note("intro/" + who, Ms(*painted - start));
}

// One process: the intro and the panel, then one page opened at once and again.
void PageRun(const TDescription& d, const TPlaces& places, const std::string& who, const char* page)
{
    TWatched w(d, Command(who, places));
    const xcb_window_t panel = ToPanel(w, d, who);
    if (!panel) {
        std::fprintf(stderr, "%s: no panel\n", who.c_str());
        return;
    }
    Note(std::string("first/") + page + "/" + who, OpenPage(w, d, panel, page));
    Note(std::string("again/") + page + "/" + who, OpenPage(w, d, panel, page));
}

// One process: the welcome window's button and then a page's, each pressed as soon as its
// window has painted.
void EagerRun(const TDescription& d, const TPlaces& places, const std::string& who, const char* page)
{
    TWatched w(d, Command(who, places));
    if (const xcb_window_t panel = ToPanel(w, d, who, true))
        Note("eager/" + who, OpenPage(w, d, panel, page, QuietMs, 0));
}

// One process: every page, then each separate window opened, closed and opened again; then
// the resident size.
void WindowRun(const TDescription& d, const TPlaces& places, const std::string& who)
{
    TWatched w(d, Command(who, places));
    const xcb_window_t panel = ToPanel(w, d, who);
    if (!panel)
        return;
    for (const char* page : kPages)
        OpenPage(w, d, panel, page);
    for (const char* name : kWindows) {
        const TControlDesc* opener = d.Opener(name);
        OpenPage(w, d, panel, opener->owner);
        for (const char* when : {"first", "again"}) {
            xcb_window_t window = 0;
            Note(std::string(when) + "/" + name + "/" + who, OpenWindow(w, d, panel, name, window));
            if (!window || !CloseWindow(w, window))
                return;
        }
    }
    w.LastDamage(
        Clock::now(), [](const TDamage&) { return true; }, 500);
    Note("rss/" + who, w.ResidentKiB() / 1024.0);
}

// Each page and window opened `count` times after 50; the resident size every 100.
void Soak(const TDescription& d, const TPlaces& places, const std::string& who, int count)
{
    TWatched w(d, Command(who, places));
    const xcb_window_t panel = ToPanel(w, d, who);
    if (!panel)
        return;
    const char* only = std::getenv("RODER_BENCH_SOAK_ONLY"); // one page's or window's name
    auto report = [&](const std::string& what, const std::function<bool()>& openOnce) {
        if (only && what != only)
            return;
        for (int i = 0; i < 50; ++i)
            if (!openOnce())
                return;
        const long warm = w.ResidentKiB();
        const auto warmMappings = w.ResidentByMapping();
        std::printf("soak %-8s %-12s after 50: %7ld KiB;", who.c_str(), what.c_str(), warm);
        for (int i = 1; i <= count; ++i) {
            if (!openOnce())
                break;
            if (i % 100 == 0)
                std::printf(" %ld", w.ResidentKiB() - warm);
            w.ForgetDamage();
        }
        std::fflush(stdout);
        const long grown = w.ResidentKiB() - warm;
        if (std::getenv("RODER_BENCH_SMAPS")) // where it grew, by mapping
            for (const auto& [mapping, kib] : w.ResidentByMapping()) {
                const auto before = warmMappings.find(mapping);
                const long delta = kib - (before == warmMappings.end() ? 0 : before->second);
                if (delta != 0)
                    std::fprintf(stderr, "  %s %+ld KiB %s\n", what.c_str(), delta, mapping.c_str());
            }
        if (who == "roder")
            std::printf("  -> %+ld KiB (goal <= 64) %s\n", grown, grown <= 64 ? "ok" : "MISSED");
        else
            std::printf("  -> %+ld KiB (for comparison)\n", grown); // the goal is the panel's
        Samples()["soak/" + what + "/" + who].push_back(static_cast<double>(grown));
    };
    for (const char* page : kPages)
        report(page, [&] { return OpenPage(w, d, panel, page, 10, 0).has_value(); });
    for (const char* name : kWindows) {
        OpenPage(w, d, panel, d.Opener(name)->owner);
        report(WindowTitle(name), [&] {
            xcb_window_t window = 0;
            return OpenWindow(w, d, panel, name, window, 10, 0).has_value() && CloseWindow(w, window);
        });
    }
}

// One row: the program's median beside both twins', the ratios to each, and the goal, which
// is set against the twin with pictures. False when the goal is missed or a figure is missing.
bool Row(const std::string& measure, const std::string& key, const char* unit, double goalRatio)
{
    const auto r = Median(key + "/roder"), l = Median(key + "/light"), p = Median(key + "/pictures");
    char goal[64];
    std::snprintf(goal, sizeof goal, "<= %gx with pictures", goalRatio);
    if (!r || !l || !p) {
        std::printf("%-34s %-60s %-26s %s\n", measure.c_str(), "(no figure)", goal, "MISSED");
        return false;
    }
    const double ratio = *r / *p;
    std::printf("%-34s %8.2f %-3s %8.2f %-3s %8.2f %-3s %6.2fx %6.2fx   %-26s %s\n", measure.c_str(), *r, unit, *l,
                unit, *p, unit, *r / *l, ratio, goal, ratio <= goalRatio ? "ok" : "MISSED");
    return ratio <= goalRatio;
}

// Xvfb's sound counterpart where none is named: a private pulseaudio with a null output, so that
// the menu sound plays as on a player's machine. Its process, or 0.
pid_t StartSoundServer(const std::string& folder)
{
    if (std::getenv("PULSE_SERVER"))
        return 0;
    const std::string socket = folder + "/pulse.socket";
    const std::string native = "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    const char* args[] = {"pulseaudio",
                          "-n",
                          "--daemonize=no",
                          "--exit-idle-time=-1",
                          "--use-pid-file=no",
                          "--log-level=error",
                          native.c_str(),
                          "--load=module-null-sink",
                          nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "pulseaudio", &files, nullptr, const_cast<char**>(args), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    if (!started) {
        std::fprintf(stderr, "no pulseaudio: the menu sound stays silent\n");
        return 0;
    }
    for (int i = 0; i < 500 && access(socket.c_str(), F_OK) != 0; ++i)
        usleep(10000);
    setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    return pid;
}

// The game folder with the shipped program in it, as a player has it after the first start
// (roder.ini there). The program's path, or empty.
std::string MakeGameFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    const std::string game = folder + "/game/";
    roder::synthetic::TSyntheticOptions options;
    options.panelIni = true;
    try {
        roder::synthetic::MakeSyntheticGameFolder(game, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no game folder: %s\n", e.what());
        return {};
    }
    const fs::path program = fs::path(game) / "roder";
    std::error_code ec;
    fs::create_hard_link(RODER_BIN, program, ec); // the program reads its folder from its own path
    if (ec)
        fs::copy_file(RODER_BIN, program, ec);
    return ec ? std::string() : program.string();
}

} // namespace

int main()
{
    const pid_t display = bench::StartDisplayForQt();
    if (display < 0)
        return 1;
    const int runs = bench::EnvCount("RODER_BENCH_RUNS", 7, 0);
    const int soak = bench::EnvCount("RODER_BENCH_SOAK", 2000, 0);

    char folder[] = "/tmp/roder-probe-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_RUNTIME_DIR", folder, 1); // private, as a session's is
    const pid_t sound = StartSoundServer(folder);
    TPlaces places;
    places.program = MakeGameFolder(folder);
    places.description = std::string(folder) + "/panel.txt";
    if (places.program.empty() ||
        std::system((std::string(CHILD_BIN) + " --child=describe " + places.description + " 2>/dev/null").c_str()) !=
            0) {
        std::fprintf(stderr, "no description\n");
        return 1;
    }
    const TDescription d = bench::ReadDescription(places.description);

    // RODER_BENCH_INTRO_ONLY: many more turns of the intro alone (each process ended once it
    // has painted), then the table.
    const bool introOnly = std::getenv("RODER_BENCH_INTRO_ONLY") != nullptr;
    for (int i = 0; introOnly && i < runs; ++i)
        for (std::size_t k = 0; k < std::size(kWho); ++k)
            IntroRun(d, places, kWho[(k + static_cast<std::size_t>(i)) % std::size(kWho)]);
    // Interleaved turns, the order within a turn rotating.
    for (int i = 0; !introOnly && i < runs; ++i) {
        std::vector<std::string> order;
        for (std::size_t k = 0; k < std::size(kWho); ++k)
            order.push_back(kWho[(k + static_cast<std::size_t>(i)) % std::size(kWho)]);
        for (const char* page : kPages)
            for (const std::string& who : order)
                PageRun(d, places, who, page);
        for (const std::string& who : order)
            WindowRun(d, places, who);
        for (const std::string& who : order)
            EagerRun(d, places, who, kPages[i % std::size(kPages)]);
        std::fprintf(stderr, "turn %d of %d done\n", i + 1, runs);
    }

    bool met = true;
    if (runs > 0) {
        std::printf(
            "\nMedians of %d interleaved turns; from input (XTest) to the end of the painting it causes (XDamage)\n",
            runs);
        std::printf("%-34s %12s %12s %12s %7s %7s   %s\n", "", "roder", "light twin", "w/ pictures", "/light", "/pict.",
                    "goal");
        met &= Row("start -> intro painted", "intro", "ms", 1.1);
        if (!introOnly) {
            met &= Row("welcome -> panel painted", "panel", "ms", 1.25);
            met &= Row("  the same, pressed at once", "panel-eager", "ms", 1.25);
            for (const char* page : kPages) {
                met &= Row(std::string("page ") + page + ": first open", std::string("first/") + page, "ms", 1.5);
                met &= Row(std::string("page ") + page + ": again", std::string("again/") + page, "ms", 1.5);
            }
            met &= Row("a page pressed at once, each in turn", "eager", "ms", 1.5);
            for (const char* name : kWindows) {
                met &= Row(std::string("window ") + WindowTitle(name) + ": first open", std::string("first/") + name,
                           "ms", 1.5);
                met &= Row(std::string("window ") + WindowTitle(name) + ": again", std::string("again/") + name, "ms",
                           1.5);
            }
            met &= Row("resident, all opened", "rss", "MiB", 1.6);
        }
    }
    std::fflush(stdout);

    if (soak > 0) {
        std::printf("\nSoak: %d opens of each after 50 to warm up; growth in KiB every 100\n", soak);
        for (const char* who : {"roder", "pictures"})
            Soak(d, places, who, soak);
        for (const auto& [key, grown] : Samples())
            if (key.rfind("soak/", 0) == 0 && key.size() > 6 && key.compare(key.size() - 6, 6, "/roder") == 0)
                met &= !grown.empty() && grown.back() <= 64;
    }
    std::printf("\n%s\n", met ? "every row within its goal" : "some rows MISSED their goal");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    for (const pid_t server : {sound, display})
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    return met ? 0 : 1;
}
