// The measured side of the panel's benchmark: each run of this program is one fresh process
// that does one thing and prints what it saw as key=value lines, for roder_bench_gui to
// collect. It links what the panel links and nothing of the benchmark's own, so that its
// memory is the panel's.
//  --child=pages <kind>        a page's click to painted, first and again, and a plain page
//  --child=resident            memory once every page and window has been opened (windows closed)
//  --child=resident-all-open   the same with the three windows left open together
//  --child=sound               the UI thread's time to start the menu sound
//  --child=describe FILE       what the welcome window, the panel, each page and each separate
//                              window hold, for the bare twin that roder_bench_probe runs beside
//  --child=app                 the program as a player starts it, on a synthetic game folder
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>

#include <malloc.h>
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
#include "services/TWavePlayer.h"
#include "tools/SyntheticGame.h"
#include "widgets/artwork/TBackdrop.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TPaintBox.h"
#include "widgets/controls/TSpinField.h"
#include "widgets/layout/TPageHost.h"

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

// A page's visible controls as plain Qt widgets: kind, place, text (and whether a list takes
// typing, as some of the panel's do).
struct TPlainControl {
    enum Kind { Button, Check, Label, Combo, Spin, DoubleSpin, Slider, Line, Text, Spot, Menu } kind;
    QRect place;
    QString text;
    QStringList items;
    bool typing = false;
    QString name = {};
    QFont font = {};
};

void CollectControls(QWidget* page, QWidget* parent, std::vector<TPlainControl>& out)
{
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isVisibleTo(page) || qobject_cast<roder::TBackdrop*>(w))
            continue;
        const QRect place(w->mapTo(page, QPoint(0, 0)), w->size());
        const std::size_t before = out.size();
        if (qobject_cast<QMenuBar*>(w))
            out.push_back({TPlainControl::Menu, place, QStringLiteral("About"), {}});
        else if (qobject_cast<roder::TPaintBox*>(w))
            out.push_back({TPlainControl::Spot, place, {}, {}});
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            out.push_back({TPlainControl::Check, place, check->text(), {}});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out.push_back({TPlainControl::Button, place, button->text(), {}});
        else if (auto* label = qobject_cast<QLabel*>(w))
            out.push_back({TPlainControl::Label, place, label->text(), {}});
        else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            out.push_back({TPlainControl::Combo, place, {}, items, combo->isEditable()});
        } else if (qobject_cast<QDoubleSpinBox*>(w) || qobject_cast<roder::TFloatSpinEdit*>(w))
            out.push_back({TPlainControl::DoubleSpin, place, {}, {}});
        else if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<roder::TSpinField*>(w)) // ours are line edits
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
        if (out.size() == before + 1) {
            out.back().name = w->objectName();
            out.back().font = w->font();
        }
    }
}

// A plain window's background, a flat fill, covering the page as the panel's pages cover
// theirs: the host then paints nothing behind either.
class TFlatBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().window()); }
};

QWidget* PlainPage(const std::vector<TPlainControl>& controls, QSize size)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("plainPage"));
    page->resize(size);
    auto* background = new TFlatBackground(page);
    background->setAttribute(Qt::WA_OpaquePaintEvent);
    background->setGeometry(page->rect());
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
            combo->setEditable(c.typing);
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
        case TPlainControl::Spot:
        case TPlainControl::Menu:
            w = new QWidget(page);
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
    // What each drawing cache saves: the page opened again with one of them cleared, then all.
    roder::TDrawingCaches& caches = run.shell->Caches();
    caches.controls.Clear();
    const double noCaptions = TimeToPainted(panel, kind->objectName, [&] { button->click(); });
    caches.pictures.Clear();
    const double noPicture = TimeToPainted(panel, kind->objectName, [&] { button->click(); });
    caches.Clear();
    const double cold = TimeToPainted(panel, kind->objectName, [&] { button->click(); });
    for (QWidget* p : plains)
        host->Remove(p);
    std::printf("first_ms=%.3f\nagain_ms=%.3f\nplain_ms=%.3f\ncontrols=%zu\n", first, again, plain, controls.size());
    std::printf("no_captions_ms=%.3f\nno_picture_ms=%.3f\ncold_ms=%.3f\n", noCaptions, noPicture, cold);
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

// Text in a description line: tabs, line ends, the list separator and % written as %XX.
QString Escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
            c == QChar(0x1f))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// What opens what, and how: the mode button opens the panel, the page buttons their pages,
// and three spots of two pages the separate windows.
struct TOpener {
    const char* owner;
    const char* control;
    const char* opens;
    const char* how;
};
const TOpener kOpeners[] = {
    {"Form1", "LMDButton1", "Form2", "click"},       {"Form2", "LMDButton4", "gameplay", "click"},
    {"Form2", "LMDButton3", "graphics", "click"},    {"Form2", "LMDButton6", "flynow", "click"},
    {"Form2", "LMDButton2", "sound", "click"},       {"gameplay", "LMDButton2", "Form8", "click"},
    {"gameplay", "LMDLabel17", "Form6", "dblclick"}, {"sound", "PaintBox1", "Form5", "dblclick"},
};

void WriteControls(FILE* out, const QString& owner, const std::vector<TPlainControl>& controls)
{
    for (const TPlainControl& c : controls) {
        const char* opens = "-";
        const char* how = "-";
        for (const TOpener& o : kOpeners)
            if (owner == QLatin1String(o.owner) && c.name == QLatin1String(o.control)) {
                opens = o.opens;
                how = o.how;
            }
        const int pixels = c.font.pixelSize() > 0 ? c.font.pixelSize() : QFontInfo(c.font).pixelSize();
        std::fprintf(out, "C\t%s\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\n", qPrintable(owner),
                     int(c.kind), c.place.x(), c.place.y(), c.place.width(), c.place.height(),
                     qPrintable(Escaped(c.name)), qPrintable(Escaped(c.font.family())), pixels, c.font.bold(),
                     c.font.italic(), c.typing, opens, how, qPrintable(Escaped(c.text)),
                     qPrintable(Escaped(c.items.join(QChar(0x1f)))));
    }
}

// The pictures and backgrounds an owner shows, each as a PNG file beside the description
// (named after the owner), with its place: what the twin with pictures shows.
void WritePictures(FILE* out, const std::string& folder, QWidget* owner, const QString& name)
{
    int n = 0;
    for (roder::TBackdrop* backdrop : owner->findChildren<roder::TBackdrop*>()) {
        if (!backdrop->isVisibleTo(owner))
            continue;
        const QString file = QString::fromStdString(folder) + QStringLiteral("/%1-%2.png").arg(name).arg(n++);
        if (!backdrop->grab().toImage().save(file, "PNG"))
            continue;
        const QRect place(backdrop->mapTo(owner, QPoint(0, 0)), backdrop->size());
        std::fprintf(out, "B\t%s\t%d\t%d\t%d\t%d\t%s\n", qPrintable(name), place.x(), place.y(), place.width(),
                     place.height(), qPrintable(Escaped(file)));
    }
}

// The panel's windows and pages as the probe and the twins need them: sizes, every control
// with its place (in its window or page), font, text and what it opens, and the pictures.
int ChildDescribe(const char* path)
{
    FILE* out = std::fopen(path, "w");
    if (!out)
        return 1;
    const std::string folder = QFileInfo(QString::fromLocal8Bit(path)).absolutePath().toStdString();
    TPanelRun run(false);
    roder::TForm2* panel = run.Panel();
    auto window = [&](QWidget* w, const char* name) {
        std::vector<TPlainControl> controls;
        CollectControls(w, w, controls);
        std::fprintf(out, "W\t%s\t%d\t%d\t%s\n", name, w->width(), w->height(), qPrintable(Escaped(w->windowTitle())));
        WriteControls(out, QString::fromLatin1(name), controls);
        WritePictures(out, folder, w, QString::fromLatin1(name));
    };
    window(run.shell->Intro(), "Form3");
    run.shell->Welcome()->show();
    Settle(100);
    window(run.shell->Welcome(), "Form1");
    run.shell->Welcome()->hide();
    window(panel, "Form2");
    roder::TPageHost* host = panel->PageHost();
    const QRect hostPlace(host->mapTo(panel, QPoint(0, 0)), host->size());
    std::fprintf(out, "H\t%d\t%d\t%d\t%d\n", hostPlace.x(), hostPlace.y(), hostPlace.width(), hostPlace.height());
    for (const TPageKind& kind : kPages) {
        panel->findChild<QAbstractButton*>(QString::fromLatin1(kind.button))->click();
        Settle(100);
        QWidget* page = host->findChild<QWidget*>(QString::fromLatin1(kind.objectName));
        if (!page)
            return 1;
        std::vector<TPlainControl> controls;
        CollectControls(page, page, controls);
        std::fprintf(out, "P\t%s\t%d\t%d\n", kind.key, page->width(), page->height());
        WriteControls(out, QString::fromLatin1(kind.key), controls);
        WritePictures(out, folder, page, QString::fromLatin1(kind.key));
    }
    const roder::TPageContext& context = run.shell->PageContext();
    for (roder::TTopLevelWindow* w : {context.mapIconWindow, context.gunnerArcWindow, context.missionWindow}) {
        w->Open();
        Settle(100);
        window(w, qPrintable(w->objectName()));
        w->close();
        Settle(50);
    }
    std::fclose(out);
    return 0;
}

// The program as main() runs it, on a synthetic game folder, with its three-second intro
// (behind which the pictures are drawn ahead); the menu sound is silent and boxes go to
// standard error.
int ChildApp()
{
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString() + "/";
    // roder.ini there as it is after the first start: a start that makes it is a player's first only.
    roder::synthetic::TSyntheticOptions options;
    options.panelIni = true;
    roder::synthetic::MakeSyntheticGameFolder(root, options);
    roder::TServices services = roder::TServices::Real();
    services.boxes = std::make_shared<TQuietBoxes>();
    services.wavePlayer = std::make_shared<TSilentPlayer>();
    roder::TApplicationShell shell(root, services, roder::TWindowFactories::Default(), 3000,
                                   roder::TApplicationShell::TStart::IntroFirst);
    return QApplication::exec();
}

// A separate window opened and closed over and over, in process: the resident size every 500.
int ChildWindowLoop(const char* name, int count)
{
    TPanelRun run(false);
    const roder::TPageContext& context = run.shell->PageContext();
    roder::TTopLevelWindow* window = nullptr;
    for (roder::TTopLevelWindow* w : {context.mapIconWindow, context.gunnerArcWindow, context.missionWindow})
        if (w->objectName() == QLatin1String(name))
            window = w;
    if (!window)
        return 2;
    const long start = ResidentKiB();
    for (int i = 1; i <= count; ++i) {
        window->Open();
        WaitFor([&] { return window->isVisible(); });
        Settle(2);
        window->close();
        Settle(2);
        if (i % 500 == 0)
            std::printf("opens=%d grown_kib=%ld\n", i, ResidentKiB() - start);
    }
    // What is live now shows as a leak to a heap profiler.
    std::fflush(stdout);
    _exit(0);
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
    if (mode == "--child=describe" && argc > 2)
        return ChildDescribe(argv[2]);
    if (mode == "--child=app")
        return ChildApp();
    if (mode == "--child=window-loop" && argc > 3)
        return ChildWindowLoop(argv[2], std::atoi(argv[3]));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strncmp(argv[1], "--child=", 8) != 0) {
        std::fprintf(stderr, "run by roder_bench_gui: --child=pages <kind> | resident | resident-all-open | sound\n");
        return 2;
    }
    return RunChild(argc, argv);
}
