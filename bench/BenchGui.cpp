// The panel measured beside bare Qt, in one run, on an X server of its own (Xvfb):
//  - process start to the intro window mapped (and first painted), against a bare window;
//  - each page: button click to the page painted, the first time and again, against a plain
//    page in the same host with the same controls made of plain Qt widgets;
//  - resident memory once every page and window has been opened, against the bare window;
//  - the time the UI thread spends starting the menu sound.
// Every figure comes from a fresh process, so that nothing is warm that would not be warm
// for a player. Runs per figure: RODER_BENCH_RUNS (default 5); the summary gives medians.
// The sound uses whatever server the environment names (PULSE_SERVER).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include <xcb/xcb.h>

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/SetUpApplication.h"
#include "app/TApplicationShell.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "tools/SyntheticGame.h"
#include "widgets/artwork/TBackdrop.h"
#include "widgets/layout/TPageHost.h"
#include "services/TWavePlayer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// With RODER_BENCH_SMAPS set (the resident child also prints its memory after each step):
// the windows holding pixel buffers, the heap, and where the
// resident memory lies by mapping, to standard error.
void PrintResidentByMapping()
{
    std::map<std::string, long> kib;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            const std::size_t slash = line.find_first_of("/[");
            name = slash == std::string::npos ? "[anon]" : line.substr(slash);
        } else if (line.rfind("Rss:", 0) == 0) {
            kib[name] += std::atol(line.c_str() + 4);
        }
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) || w->isVisible() || w->backingStore())
            std::fprintf(stderr, "window %s %dx%d visible=%d store=%d\n", qPrintable(w->objectName()), w->width(),
                         w->height(), w->isVisible(), w->backingStore() != nullptr);
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [n, k] : kib)
        sorted.emplace_back(k, n);
    std::sort(sorted.rbegin(), sorted.rend());
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr, "malloc: in use %zu KiB, free in arena %zu KiB, mapped %zu KiB\n", heap.uordblks / 1024,
                 heap.fordblks / 1024, heap.hblkhd / 1024);
    for (const auto& [k, n] : sorted)
        if (k >= 64)
            std::fprintf(stderr, "%8ld KiB  %s\n", k, n.c_str());
}

long ResidentKiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// ---------------------------------------------------------------- in the child processes

// Notes when a watched page has been painted and the window holding it flushed.
struct TPaintWatch {
    QString pageName;
    QWidget* window = nullptr;
    bool pagePainted = false;
    std::optional<Clock::time_point> flushed;
} g_watch;

class TBenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        // The page or any widget on it: an opaque backdrop spares the page itself its paint.
        if (event->type() == QEvent::Paint && !g_watch.pageName.isEmpty())
            for (QObject* o = receiver; o && !g_watch.pagePainted; o = o->parent())
                g_watch.pagePainted = o->objectName() == g_watch.pageName;
        const bool handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::UpdateRequest && receiver == g_watch.window && g_watch.pagePainted &&
            !g_watch.flushed)
            g_watch.flushed = Clock::now();
        return handled;
    }
};

bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void Settle(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct TQuietBoxes : roder::IMessageBoxes {
    void Error(QWidget*, const QString& text) override { std::fprintf(stderr, "error box: %s\n", qPrintable(text)); }
    void Warning(QWidget*, const QString& text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }
    void Information(QWidget*, const QString&) override {}
};
struct TSilentPlayer : roder::IWavePlayer {
    void Load(const QString&) override {}
    void PlayLooped() override {}
    void Stop() override {}
};

// A synthetic game folder and the panel on it, the play mode chosen (single player).
struct TPanelRun {
    explicit TPanelRun(bool realSound)
    {
        const std::string root = folder.path().toStdString() + "/";
        roder::synthetic::MakeSyntheticGameFolder(root, {});
        roder::TServices services = roder::TServices::Real();
        services.boxes = std::make_shared<TQuietBoxes>();
        if (!realSound)
            services.wavePlayer = std::make_shared<TSilentPlayer>();
        shell = std::make_unique<roder::TApplicationShell>(root, services, roder::TWindowFactories::Default(), 1);
        shell->Start();
        if (!WaitFor([&] { return !shell->Install().SimIniPath.empty(); }))
            std::fprintf(stderr, "no detection\n");
        shell->Welcome()->findChild<QAbstractButton*>(QStringLiteral("LMDButton1"))->click();
        WaitFor([&] { return shell->MainPanel()->isVisible(); });
        Settle(300);
    }
    roder::TForm2* Panel() const { return shell->MainPanel(); }

    QTemporaryDir folder;
    std::unique_ptr<roder::TApplicationShell> shell;
};

struct TPageKind {
    const char* key;
    const char* button;
    const char* objectName;
    roder::TWindowFactories::TPageMaker roder::TWindowFactories::*factory;
};
const TPageKind kPages[] = {
    {"gameplay", "LMDButton4", "fgameplay", &roder::TWindowFactories::gameplay},
    {"graphics", "LMDButton3", "Form4", &roder::TWindowFactories::graphics},
    {"flynow", "LMDButton6", "fFlyNow", &roder::TWindowFactories::flyNow},
    {"sound", "LMDButton2", "fMusic", &roder::TWindowFactories::sound},
};

// A page's visible controls as plain Qt widgets: kind, place, text.
struct TPlainControl {
    enum Kind { Button, Check, Label, Combo, Spin, DoubleSpin, Slider, Line, Text } kind;
    QRect place;
    QString text;
    QStringList items;
};

void CollectControls(QWidget* page, QWidget* parent, std::vector<TPlainControl>& out)
{
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isVisibleTo(page) || qobject_cast<roder::TBackdrop*>(w))
            continue;
        const QRect place(w->mapTo(page, QPoint(0, 0)), w->size());
        if (auto* check = qobject_cast<QCheckBox*>(w))
            out.push_back({TPlainControl::Check, place, check->text(), {}});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out.push_back({TPlainControl::Button, place, button->text(), {}});
        else if (auto* label = qobject_cast<QLabel*>(w))
            out.push_back({TPlainControl::Label, place, label->text(), {}});
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            out.push_back({TPlainControl::Combo, place, {}, items});
        } else if (qobject_cast<QDoubleSpinBox*>(w))
            out.push_back({TPlainControl::DoubleSpin, place, {}, {}});
        else if (qobject_cast<QAbstractSpinBox*>(w))
            out.push_back({TPlainControl::Spin, place, {}, {}});
        else if (qobject_cast<QAbstractSlider*>(w))
            out.push_back({TPlainControl::Slider, place, {}, {}});
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            out.push_back({TPlainControl::Line, place, line->text(), {}});
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            out.push_back({TPlainControl::Text, place, text->toPlainText(), {}});
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            out.push_back({TPlainControl::Text, place, rich->toPlainText(), {}});
        else
            CollectControls(page, w, out);
    }
}

QWidget* PlainPage(const std::vector<TPlainControl>& controls, QSize size)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("plainPage"));
    page->resize(size);
    for (const TPlainControl& c : controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case TPlainControl::Button:
            w = new QPushButton(c.text, page);
            break;
        case TPlainControl::Check:
            w = new QCheckBox(c.text, page);
            break;
        case TPlainControl::Label:
            w = new QLabel(c.text, page);
            break;
        case TPlainControl::Combo: {
            auto* combo = new QComboBox(page);
            combo->addItems(c.items);
            w = combo;
            break;
        }
        case TPlainControl::Spin:
            w = new QSpinBox(page);
            break;
        case TPlainControl::DoubleSpin:
            w = new QDoubleSpinBox(page);
            break;
        case TPlainControl::Slider:
            w = new QSlider(Qt::Horizontal, page);
            break;
        case TPlainControl::Line:
            w = new QLineEdit(c.text, page);
            break;
        case TPlainControl::Text:
            w = new QPlainTextEdit(c.text, page);
            break;
        }
        w->setGeometry(c.place);
    }
    return page;
}

// From the start of `open` to the end of the first flush of the window after the page painted.
double TimeToPainted(roder::TForm2* panel, const char* pageName, const std::function<void()>& open)
{
    g_watch = {};
    g_watch.pageName = QString::fromLatin1(pageName);
    g_watch.window = panel;
    const auto start = Clock::now();
    open();
    if (!WaitFor([] { return g_watch.flushed.has_value(); })) {
        std::fprintf(stderr, "page %s never painted\n", pageName);
        return -1;
    }
    const double ms = Ms(*g_watch.flushed - start);
    g_watch = {};
    Settle(100);
    return ms;
}

// One kind of page: opened (first of its kind in the process), a plain page with the same
// controls, the page again. A plain page first of all takes the process's first-paint costs
// (fonts, style) that are no page's own.
int ChildPages(const char* key)
{
    const TPageKind* kind = std::find_if(std::begin(kPages), std::end(kPages),
                                         [&](const TPageKind& k) { return std::strcmp(k.key, key) == 0; });
    if (kind == std::end(kPages))
        return 2;
    TPanelRun run(false);
    roder::TForm2* panel = run.Panel();
    roder::TPageHost* host = panel->PageHost();
    auto* button = panel->findChild<QAbstractButton*>(QString::fromLatin1(kind->button));

    std::vector<TPlainControl> controls;
    {
        const roder::TWindowFactories factories = roder::TWindowFactories::Default();
        std::unique_ptr<QWidget> model((factories.*(kind->factory))(run.shell->PageContext()));
        CollectControls(model.get(), model.get(), controls);
    }
    const QSize size = run.shell->PageHostSize().isEmpty() ? QSize(800, 600) : run.shell->PageHostSize();
    std::vector<QWidget*> plains;
    auto openPlain = [&] {
        plains.push_back(PlainPage(controls, size));
        host->AddAndShow(plains.back());
    };
    TimeToPainted(panel, "plainPage", openPlain);
    const double first = TimeToPainted(panel, kind->objectName, [&] { button->click(); });
    const double plain = TimeToPainted(panel, "plainPage", openPlain);
    const double again = TimeToPainted(panel, kind->objectName, [&] { button->click(); });
    for (QWidget* p : plains)
        host->Remove(p);
    std::printf("first_ms=%.3f\nagain_ms=%.3f\nplain_ms=%.3f\ncontrols=%zu\n", first, again, plain, controls.size());
    return 0;
}

// Every page and separate window opened once, the menu sound playing. `keepOpen`: the three
// separate windows stay on screen together; otherwise each is closed again, as a player does
// before opening the next, and the panel is the one window left, as in the bare program.
int ChildResident(bool keepOpen)
{
    const bool stages = std::getenv("RODER_BENCH_SMAPS") != nullptr;
    TPanelRun run(true);
    if (stages)
        std::fprintf(stderr, "stage panel up: %ld KiB\n", ResidentKiB());
    roder::TForm2* panel = run.Panel();
    for (const TPageKind& kind : kPages) {
        panel->findChild<QAbstractButton*>(QString::fromLatin1(kind.button))->click();
        Settle(150);
        if (stages)
            std::fprintf(stderr, "stage page %s: %ld KiB\n", kind.key, ResidentKiB());
    }
    const roder::TPageContext& context = run.shell->PageContext();
    for (roder::TTopLevelWindow* window : {context.mapIconWindow, context.gunnerArcWindow, context.missionWindow}) {
        window->Open();
        Settle(150);
        if (!keepOpen) {
            window->close();
            Settle(50);
        }
        if (stages)
            std::fprintf(stderr, "stage window %s: %ld KiB\n", qPrintable(window->objectName()), ResidentKiB());
    }
    Settle(500);
    if (std::getenv("RODER_BENCH_SMAPS"))
        PrintResidentByMapping();
    std::printf("rss_kib=%ld\n", ResidentKiB());
    if (std::getenv("RODER_BENCH_SMAPS")) {
        // What is live now shows as a leak to a heap profiler.
        std::fflush(stdout);
        _exit(0);
    }
    return 0;
}

int ChildSound()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("menu2.wav"));
    std::ofstream(path.toStdString(), std::ios::binary) << roder::synthetic::SyntheticMenuWave();
    roder::TWavePlayer player;
    player.Load(path);
    const auto start = Clock::now();
    player.PlayLooped();
    const double ms = Ms(Clock::now() - start);
    Settle(300);
    std::printf("start_ms=%.4f\naudio_output=%d\n", ms, player.Playing() ? 1 : 0);
    return 0;
}

int RunChild(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    roder::SetUpApplication(app);
    const std::string mode = argv[1];
    if (mode == "--child=pages" && argc > 2)
        return ChildPages(argv[2]);
    if (mode == "--child=resident")
        return ChildResident(false);
    if (mode == "--child=resident-all-open")
        return ChildResident(true);
    if (mode == "--child=sound")
        return ChildSound();
    return 2;
}

// ---------------------------------------------------------------- in the measuring process

std::map<std::string, std::vector<double>>& Samples()
{
    static std::map<std::string, std::vector<double>> samples;
    return samples;
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Runs a program and reads the key=value lines it prints; nothing when it fails or hangs.
std::map<std::string, double> RunAndRead(const std::string& command)
{
    std::map<std::string, double> values;
    FILE* pipe = popen(("timeout 60 " + command).c_str(), "r");
    if (!pipe)
        return values;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        const char* eq = std::strchr(line, '=');
        if (eq)
            values[std::string(line, static_cast<std::size_t>(eq - line))] = std::atof(eq + 1);
    }
    if (pclose(pipe) != 0)
        values.clear();
    return values;
}

struct TMapTimes {
    double mapped = -1;
    double painted = -1;
};

// Start of the process to its 800 x 600 window mapped, and to the first pixels at its centre.
TMapTimes StartToMapped(const char* program)
{
    TMapTimes times;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        return times;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    char* args[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0) {
        xcb_disconnect(x);
        return times;
    }
    xcb_window_t window = 0;
    const auto end = start + std::chrono::seconds(20);
    while (!window && Clock::now() < end) {
        pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
        poll(&fd, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !window) {
                const auto now = Clock::now();
                const xcb_window_t mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x, xcb_get_geometry(x, mapped), nullptr);
                if (g && g->width == 800 && g->height == 600) {
                    window = mapped;
                    times.mapped = Ms(now - start);
                }
                std::free(g);
            }
            std::free(event);
        }
    }
    while (window && Clock::now() < end) {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 396, 296, 8, 8, ~0u), nullptr);
        bool drawn = false;
        if (image) {
            const std::uint8_t* data = xcb_get_image_data(image);
            drawn = std::any_of(data, data + xcb_get_image_data_length(image), [](std::uint8_t b) { return b != 0; });
            std::free(image);
        }
        if (drawn) {
            times.painted = Ms(Clock::now() - start);
            break;
        }
        usleep(500);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);
    return times;
}

void Record(benchmark::State& state, const std::string& name, double value, double seconds)
{
    Samples()[name].push_back(value);
    state.SetIterationTime(std::max(seconds, 1e-9));
}

void BM_StartToIntroMapped(benchmark::State& state, const char* program, const std::string& who)
{
    for (auto _ : state) {
        const TMapTimes t = StartToMapped(program);
        if (t.mapped < 0) {
            state.SkipWithError("no window mapped");
            break;
        }
        Record(state, "start_mapped/" + who, t.mapped, t.mapped / 1000);
        Samples()["start_painted/" + who].push_back(t.painted);
        state.counters["painted_ms"] = t.painted;
    }
}

void BM_PageOpen(benchmark::State& state, const char* key)
{
    for (auto _ : state) {
        const auto v = RunAndRead(SelfPath() + " --child=pages " + key);
        if (v.empty()) {
            state.SkipWithError("page child failed");
            break;
        }
        Record(state, std::string("page_first/") + key, v.at("first_ms"), v.at("first_ms") / 1000);
        Samples()[std::string("page_again/") + key].push_back(v.at("again_ms"));
        Samples()[std::string("page_plain/") + key].push_back(v.at("plain_ms"));
        state.counters["again_ms"] = v.at("again_ms");
        state.counters["plain_ms"] = v.at("plain_ms");
        state.counters["controls"] = v.at("controls");
    }
}

void BM_Resident(benchmark::State& state, const std::string& command, const std::string& who)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto v = RunAndRead(command);
        if (v.empty()) {
            state.SkipWithError("child failed");
            break;
        }
        Record(state, "rss/" + who, v.at("rss_kib") / 1024, Ms(Clock::now() - start) / 1000);
        state.counters["rss_MiB"] = v.at("rss_kib") / 1024;
    }
}

void BM_MenuSoundStart(benchmark::State& state)
{
    for (auto _ : state) {
        const auto v = RunAndRead(SelfPath() + " --child=sound");
        if (v.empty()) {
            state.SkipWithError("sound child failed or hung");
            break;
        }
        Record(state, "sound_start", v.at("start_ms"), v.at("start_ms") / 1000);
        Samples()["sound_output"].push_back(v.at("audio_output"));
        state.counters["audio_output"] = v.at("audio_output");
    }
}

std::optional<double> Median(const std::string& name)
{
    auto it = Samples().find(name);
    if (it == Samples().end() || it->second.empty())
        return std::nullopt;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Figure(const std::optional<double>& v, const char* unit)
{
    char text[64];
    if (!v)
        return "(none)";
    std::snprintf(text, sizeof text, "%.2f %s", *v, unit);
    return text;
}

void Row(const char* measure, const std::optional<double>& roder, const std::optional<double>& base, const char* unit,
         const char* goal)
{
    char ratio[32] = "-";
    if (roder && base && *base > 0)
        std::snprintf(ratio, sizeof ratio, "%.2fx", *roder / *base);
    std::printf("%-34s %14s %14s %8s   %s\n", measure, Figure(roder, unit).c_str(), Figure(base, unit).c_str(), ratio,
                goal);
}

void PrintSummary()
{
    std::printf("\nMedians of %zu runs each        %14s %14s %8s   %s\n", Samples()["start_mapped/roder"].size(),
                "roder", "baseline", "ratio", "goal");
    Row("start -> intro mapped", Median("start_mapped/roder"), Median("start_mapped/bare"), "ms",
        "<= 1.5x bare window");
    Row("start -> intro painted", Median("start_painted/roder"), Median("start_painted/bare"), "ms", "(bare window)");
    for (const TPageKind& k : kPages) {
        const std::string key = k.key;
        Row(("page " + key + ": first open").c_str(), Median("page_first/" + key), Median("page_plain/" + key), "ms",
            "<= 2x plain page, <= 10 ms");
        Row(("page " + key + ": opened again").c_str(), Median("page_again/" + key), Median("page_plain/" + key), "ms",
            "<= 2x plain page, <= 10 ms");
    }
    Row("resident, all opened", Median("rss/roder"), Median("rss/bare"), "MiB", "<= 1.6x bare window");
    Row("resident, windows open together", Median("rss/roder-all-open"), Median("rss/bare-all-open"), "MiB",
        "(bare windows of the same sizes)");
    Row("menu sound start (UI thread)", Median("sound_start"), std::nullopt, "ms", "<= 2 ms");
    const auto output = Median("sound_output");
    std::printf("audio output found: %s\n", output ? (*output > 0 ? "yes" : "no") : "unknown");
}

// An X server of our own unless RODER_BENCH_DISPLAY names one.
pid_t StartDisplay()
{
    if (const char* display = std::getenv("RODER_BENCH_DISPLAY")) {
        setenv("DISPLAY", display, 1);
        return 0;
    }
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server would otherwise restart, refusing connections, whenever the last client leaves.
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(),  "-screen", "0",    "1288x1002x24",
                          "-br",  "-noreset",   "-nolisten", "tcp",     nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return -1;
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n <= 0)
        return -1;
    number[std::strcspn(number, "\n")] = 0;
    setenv("DISPLAY", (std::string(":") + number).c_str(), 1);
    return pid;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strncmp(argv[1], "--child=", 8) == 0)
        return RunChild(argc, argv);

    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const pid_t display = StartDisplay();
    if (display < 0) {
        std::fprintf(stderr, "no X server (Xvfb)\n");
        return 1;
    }
    const char* runsText = std::getenv("RODER_BENCH_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 5;
    auto fix = [runs](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->Repetitions(runs)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    fix(benchmark::RegisterBenchmark("StartToIntroMapped/roder", BM_StartToIntroMapped, RODER_BIN, "roder"));
    fix(benchmark::RegisterBenchmark("StartToIntroMapped/bare", BM_StartToIntroMapped, BARE_BIN, "bare"));
    for (const TPageKind& k : kPages)
        fix(benchmark::RegisterBenchmark((std::string("PageOpen/") + k.key).c_str(), BM_PageOpen, k.key));
    fix(benchmark::RegisterBenchmark("Resident/roder", BM_Resident, SelfPath() + " --child=resident", "roder"));
    fix(benchmark::RegisterBenchmark("Resident/bare", BM_Resident, std::string(BARE_BIN) + " --rss", "bare"));
    fix(benchmark::RegisterBenchmark("ResidentAllOpen/roder", BM_Resident, SelfPath() + " --child=resident-all-open",
                                     "roder-all-open"));
    // The same windows on screen at once, at the panel's sizes, in the bare program.
    fix(benchmark::RegisterBenchmark("ResidentAllOpen/bare", BM_Resident,
                                     std::string(BARE_BIN) + " --rss 825x716 800x600 800x600 800x600",
                                     "bare-all-open"));
    fix(benchmark::RegisterBenchmark("MenuSoundStart", BM_MenuSoundStart));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    if (display > 0) {
        kill(display, SIGTERM);
        waitpid(display, nullptr, 0);
    }
    return 0;
}
