// The program's windows as a window manager meets them, on a desktop with openbox: the hints
// each frame gives (Motif hints, size hints) and the actions openbox then allows, where a box
// stands in the stacking order and whether it has the focus, and the welcome text read back
// from the screen. RODER_PROGRAM_UNDER_TEST names another build to run (a roder.exe runs under Wine).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMargins>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "app/PanelPlaces.h"
#include "app/TDesktop.h"

namespace roder::test {
namespace {

const QString MapIconTitle = QStringLiteral("Form8");
const QString GunnerTitle = QStringLiteral("Yep. More Super Secret Stuff");
const QString MissionTitle = QStringLiteral("Super Secret Settings...shhhh!");
constexpr QSize IntroSize{800, 600};
constexpr int ShowTimeout = 60000; // ms: Wine starts slowly beside other tests

QString ProgramUnderTest()
{
    const QByteArray other = qgetenv("RODER_PROGRAM_UNDER_TEST");
    return other.isEmpty() ? QStringLiteral(RODER_PROGRAM) : QString::fromLocal8Bit(other);
}

template <typename T> struct TFree {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree<T>>;

// Motif's bits, as window managers read them.
enum : std::uint32_t {
    MwmFunctions = 1,
    MwmDecorations = 2,
    FuncAll = 1,
    FuncResize = 2,
    FuncMinimize = 8,
    FuncMaximize = 16,
    FuncClose = 32,
    DecorAll = 1,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64,
};

// What the window manager reads of the program's windows, and what it writes about them.
class TWindowManagerView {
public:
    explicit TWindowManagerView(const QString& display) : m_x(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (!xcb_connection_has_error(m_x))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    }
    ~TWindowManagerView() { xcb_disconnect(m_x); }
    bool Connected() const { return m_root != 0; }

    std::vector<std::uint32_t> Values(xcb_window_t window, const char* property) const
    {
        TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }
    QStringList AllowedActions(xcb_window_t window) const
    {
        QStringList names;
        for (std::uint32_t atom : Values(window, "_NET_WM_ALLOWED_ACTIONS"))
            names << AtomName(atom);
        return names;
    }
    std::vector<std::uint32_t> Stacking() const { return Values(m_root, "_NET_CLIENT_LIST_STACKING"); }
    xcb_window_t TransientFor(xcb_window_t window) const
    {
        const std::vector<std::uint32_t> owner = Values(window, "WM_TRANSIENT_FOR");
        return owner.empty() ? 0 : owner.front();
    }
    QString Title(xcb_window_t window) const
    {
        for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
            TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_x, xcb_get_property(m_x, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
            if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
                return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                         xcb_get_property_value_length(reply.get()));
        }
        return {};
    }
    // The window manager's frame around a window: left, right, top (the title bar) and bottom.
    QMargins FrameExtents(xcb_window_t window) const
    {
        const std::vector<std::uint32_t> extents = Values(window, "_NET_FRAME_EXTENTS");
        return extents.size() < 4 ? QMargins()
                                  : QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    }
    // A plain window of this connection's own, as a window manager frames any window.
    xcb_window_t MakeWindow(const QString& title, QSize size) const
    {
        const xcb_window_t window = xcb_generate_id(m_x);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
        const std::uint32_t background = screen->white_pixel;
        xcb_create_window(m_x, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, std::uint16_t(size.width()),
                          std::uint16_t(size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, &background);
        const QByteArray name = title.toUtf8();
        for (xcb_atom_t property : {Atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)})
            xcb_change_property(m_x, XCB_PROP_MODE_REPLACE, window, property, Atom("UTF8_STRING"), 8,
                                std::uint32_t(name.size()), name.constData());
        xcb_map_window(m_x, window);
        xcb_flush(m_x);
        return window;
    }

private:
    xcb_atom_t Atom(const char* name) const
    {
        TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_x, xcb_intern_atom(m_x, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    QString AtomName(xcb_atom_t atom) const
    {
        TReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_x, xcb_get_atom_name(m_x, atom), nullptr));
        return reply ? QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                           xcb_get_atom_name_name_length(reply.get()))
                     : QString();
    }

    xcb_connection_t* m_x;
    xcb_window_t m_root = 0;
};

class TFrameTest : public ::testing::Test {
protected:
    virtual TDesktop::TOptions Options() const { return {true, false}; }
    void SetUp() override
    {
        desktop = std::make_unique<TDesktop>(Options());
        ASSERT_TRUE(desktop->Problem().isEmpty()) << desktop->Problem().toStdString();
        view = std::make_unique<TWindowManagerView>(desktop->Environment().value(QStringLiteral("DISPLAY")));
        ASSERT_TRUE(view->Connected());
    }
    void Start(const std::function<void(const QString& folder)>& prepare = {})
    {
        program = std::make_unique<TRealProgram>(*desktop, ProgramUnderTest());
        ASSERT_TRUE(program->Started()) << "the program did not start";
        if (prepare)
            prepare(program->GameFolder());
    }
    void TearDown() override
    {
        if (HasFailure() && program)
            std::cerr << "--- program output:\n" << program->Output().toStdString() << std::endl;
        program.reset();
        view.reset();
        desktop.reset();
    }

    TDesktop::TWindow WaitForWindow(const QString& title, const std::function<bool(QSize)>& matches)
    {
        return test::WaitForWindow(*desktop, *program, title, matches, ShowTimeout);
    }
    TDesktop::TWindow WaitForWindow(QSize size)
    {
        return WaitForWindow(Title, [size](QSize shown) { return shown == size; });
    }
    TDesktop::TWindow WaitForWindow(const QString& title)
    {
        return WaitForWindow(title, [](QSize) { return true; });
    }
    TDesktop::TWindow WaitForPanel()
    {
        return WaitForWindow(Title, [](QSize shown) {
            return shown != IntroSize && shown.width() > WelcomeSize.width() &&
                   std::abs(shown.width() / PanelDesign.width() - shown.height() / PanelDesign.height()) < 0.1;
        });
    }

    bool MoveTo(QPoint point)
    {
        return desktop->Input({"mousemove", QString::number(point.x()), QString::number(point.y())});
    }
    bool Click(QPoint point) { return MoveTo(point) && desktop->Input({"click", "1"}); }
    bool DoubleClick(QPoint point)
    {
        return MoveTo(point) && desktop->Input({"click", "--repeat", "2", "--delay", "60", "1"});
    }

    // Single player chosen on the welcome window; the panel, or id 0.
    TDesktop::TWindow ToThePanel()
    {
        const double scale = Options().scale;
        const TDesktop::TWindow welcome = WaitForWindow((QSizeF(WelcomeSize) * scale).toSize());
        if (welcome.id == 0 ||
            !WaitUntil([&] { return QFile::exists(program->GameFolder() + "/roder.ini"); }, ShowTimeout))
            return {};
        Click(welcome.rect.topLeft() + (QPointF(16 + 108, 300 + 25) * scale).toPoint()); // "QRX Single Player"
        return WaitForPanel();
    }
    // Opens the page and the list on it; the open list's highlighted row on the screen, or empty.
    QRect OpenListOnPage(const QRect& panel, QRectF pageButton, const QRectF& list);
    // The error box the gunner arc window's failed load raises over the panel, its id or 0.
    xcb_window_t ErrorBoxOfAFailedLoad(TDesktop::TWindow& panel);
    bool OpenPage(const QRect& panel, QRectF button, const QRectF& pageArea)
    {
        const QImage before = desktop->Grab(OnPage(panel, pageArea));
        return Click(OnPanel(panel, button.center())) &&
               WaitUntil([&] { return desktop->Grab(OnPage(panel, pageArea)) != before; }, ShowTimeout);
    }

    std::unique_ptr<TDesktop> desktop;
    std::unique_ptr<TWindowManagerView> view;
    std::unique_ptr<TRealProgram> program;
};

// ---- Each window's frame: what its hints ask for, and what openbox then allows.

enum class TBorder { NoButtons, CloseOnly, MinimiseAndClose, Sizable };

// The Motif functions and decorations each border asks for, of those that tell borders apart.
// Closing is no such function: Wine allows it on every window, as Alt+F4 does on Windows; a
// caption without buttons is one without the system menu.
constexpr std::uint32_t TellingFunctions = FuncResize | FuncMinimize | FuncMaximize;
constexpr std::uint32_t TellingDecorations = DecorResizeHandle | DecorMenu | DecorMinimize | DecorMaximize;
const std::map<TBorder, std::pair<std::uint32_t, std::uint32_t>> MotifOf{
    {TBorder::NoButtons, {0, 0}},
    {TBorder::CloseOnly, {0, DecorMenu}},
    {TBorder::MinimiseAndClose, {FuncMinimize, DecorMenu | DecorMinimize}},
    {TBorder::Sizable, {TellingFunctions, TellingDecorations}},
};

void ExpectFrame(const TWindowManagerView& view, const TDesktop::TWindow& window, TBorder border, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_NE(window.id, 0u) << "the window did not come";
    ASSERT_TRUE(WaitUntil([&] { return !view.AllowedActions(window.id).isEmpty(); }, ShowTimeout))
        << "the window manager did not take the window";
    const std::vector<std::uint32_t> motif = view.Values(window.id, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "no Motif hints";
    EXPECT_EQ(motif[0] & (MwmFunctions | MwmDecorations), MwmFunctions | MwmDecorations) << "flags " << motif[0];
    EXPECT_EQ(motif[1] & FuncAll, 0u) << "every function allowed";
    EXPECT_EQ(motif[1] & TellingFunctions, MotifOf.at(border).first) << "functions " << motif[1];
    if (border != TBorder::NoButtons) {
        EXPECT_EQ(motif[1] & FuncClose, std::uint32_t(FuncClose)) << "no close box";
    }
    EXPECT_EQ(motif[2] & DecorAll, 0u) << "every decoration asked for";
    EXPECT_EQ(motif[2] & DecorTitle, std::uint32_t(DecorTitle)) << "no title bar";
    EXPECT_EQ(motif[2] & TellingDecorations, MotifOf.at(border).second) << "decorations " << motif[2];

    // WM_NORMAL_HINTS: flags, then x, y, width, height, min width and height, max width and height.
    const std::vector<std::uint32_t> size = view.Values(window.id, "WM_NORMAL_HINTS");
    ASSERT_GE(size.size(), 9u) << "no size hints";
    const bool hasMin = size[0] & 16, hasMax = size[0] & 32;
    const QSize min{int(size[5]), int(size[6])}, max{int(size[7]), int(size[8])};
    const QStringList actions = view.AllowedActions(window.id);
    const std::string allowed = actions.join(' ').toStdString();
    if (border == TBorder::Sizable) {
        EXPECT_FALSE(hasMin && hasMax && min == max) << "fixed at " << min.width() << "x" << min.height();
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_RESIZE")) << allowed;
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << allowed;
    } else {
        EXPECT_TRUE(hasMin && hasMax && min == window.rect.size() && max == window.rect.size())
            << "min " << min.width() << "x" << min.height() << ", max " << max.width() << "x" << max.height()
            << ", shown " << window.rect.width() << "x" << window.rect.height();
        for (const char* action :
             {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
            EXPECT_FALSE(actions.contains(action)) << allowed;
    }
    // Closing stays possible on every window (Alt+F4 ends the program from the start windows).
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << allowed;
}

TEST_F(TFrameTest, EveryWindowHasTheFrameOfItsKind)
{
    Start();
    const TDesktop::TWindow intro = WaitForWindow(IntroSize);
    ExpectFrame(*view, intro, TBorder::NoButtons, "intro");
    ExpectFrame(*view, WaitForWindow(WelcomeSize), TBorder::NoButtons, "welcome window");
    const TDesktop::TWindow panel = ToThePanel();
    ExpectFrame(*view, panel, TBorder::CloseOnly, "main panel");
    ASSERT_NE(panel.id, 0u);

    ASSERT_TRUE(OpenPage(panel.rect, {16, 0, 136, 49}, {540, 226, 150, 22})); // "Gameplay"
    ASSERT_TRUE(Click(OnPage(panel.rect, {8, 536, 201, 33}).center()));       // "Map Icon Settings"
    const TDesktop::TWindow mapIcons = WaitForWindow(MapIconTitle);
    ExpectFrame(*view, mapIcons, TBorder::MinimiseAndClose, "map icon window");
    desktop->SendDeleteWindow(mapIcons.id);
    ASSERT_TRUE(WaitUntil([&] { return desktop->Windows(MapIconTitle).empty(); }, ShowTimeout));

    ASSERT_TRUE(DoubleClick(OnPage(panel.rect, {540, 226, 40, 20}).center())); // "TG Convergence"
    const TDesktop::TWindow gunner = WaitForWindow(GunnerTitle);
    ExpectFrame(*view, gunner, TBorder::Sizable, "gunner arc window");
    desktop->SendDeleteWindow(gunner.id);
    ASSERT_TRUE(WaitUntil([&] { return desktop->Windows(GunnerTitle).empty(); }, ShowTimeout));

    ASSERT_TRUE(OpenPage(panel.rect, {448, 0, 137, 49}, {560, 370, 120, 50})); // "Sound"
    ASSERT_TRUE(DoubleClick(OnPage(panel.rect, {152, 336, 41, 25}).center())); // the hidden spot
    ExpectFrame(*view, WaitForWindow(MissionTitle), TBorder::CloseOnly, "mission window");
}

// ---- A box stands above the window the player works in, and has the focus.

// The program's window that came up over the panel: a box, its id or 0.
xcb_window_t WaitForBox(const TWindowManagerView& view, xcb_window_t panel, const std::vector<std::uint32_t>& before)
{
    xcb_window_t box = 0;
    WaitUntil(
        [&] {
            for (std::uint32_t window : view.Stacking())
                if (window != panel && std::find(before.begin(), before.end(), window) == before.end()) {
                    const QString title = view.Title(window);
                    if (title == Title || title == "Warning" || title == "Information")
                        box = window;
                }
            return box != 0;
        },
        ShowTimeout);
    return box;
}

void ExpectOverThePanel(const TDesktop& desktop, const TWindowManagerView& view, xcb_window_t box, xcb_window_t panel)
{
    ASSERT_NE(box, 0u) << "no box came";
    EXPECT_EQ(view.TransientFor(box), panel) << "the box does not belong to the panel";
    const std::vector<std::uint32_t> stacking = view.Stacking();
    const auto boxAt = std::find(stacking.begin(), stacking.end(), box);
    const auto panelAt = std::find(stacking.begin(), stacking.end(), panel);
    ASSERT_NE(panelAt, stacking.end());
    EXPECT_TRUE(boxAt > panelAt) << "the box stands behind the panel";
    EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == box; }, 10000))
        << "active: " << desktop.ActiveWindow() << ", the box " << box;
}

// A box drawn: its face, text and button, not the black of a window never painted.
void ExpectDrawn(const TDesktop& desktop, xcb_window_t box)
{
    QRect face;
    for (const TDesktop::TWindow& window : desktop.Windows(QStringLiteral("Korvane Control Panel")))
        if (window.id == box)
            face = window.rect;
    ASSERT_FALSE(face.isEmpty()) << "the box is not on the screen";
    const auto blackShare = [&] {
        const QImage image = desktop.Grab(face);
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                black += qGray(image.pixel(x, y)) < 16 ? 1 : 0;
        return double(black) / std::max(1, image.width() * image.height());
    };
    EXPECT_TRUE(WaitUntil([&] { return blackShare() < 0.5; }, 2000))
        << "the box is " << int(blackShare() * 100) << " % black";
}

xcb_window_t TFrameTest::ErrorBoxOfAFailedLoad(TDesktop::TWindow& panel)
{
    // An executable the window cannot read its table from: the gunner arc window's load fails.
    Start([](const QString& folder) { QFile::resize(folder + "/baron.exe", 1024); });
    panel = ToThePanel();
    if (panel.id == 0 || !OpenPage(panel.rect, {16, 0, 136, 49}, {540, 226, 150, 22})) // "Gameplay"
        return 0;
    const std::vector<std::uint32_t> before = view->Stacking();
    if (!DoubleClick(OnPage(panel.rect, {540, 226, 40, 20}).center())) // "TG Convergence"
        return 0;
    return WaitForBox(*view, panel.id, before);
}

TEST_F(TFrameTest, TheBoxOfAWindowThatFailsToLoadStandsOverThePanel)
{
    TDesktop::TWindow panel;
    const xcb_window_t box = ErrorBoxOfAFailedLoad(panel);
    ASSERT_NE(panel.id, 0u) << "no main panel";
    ExpectOverThePanel(*desktop, *view, box, panel.id);

    ExpectDrawn(*desktop, box);
}

// ---- The resolution warning, each time the player picks an entry: the chosen one included.

enum class TPick { MouseOnTheChosenEntry, KeyboardOnTheChosenEntry, KeyboardOnAnotherEntry };

class TResolutionPickTest : public TFrameTest, public ::testing::WithParamInterface<TPick> {};

// The open list's highlighted row, found on the screen: a blue band some rows high (a focus
// frame's lines are thinner); its place on the screen, or an empty rectangle.
QRect HighlightedBand(const TDesktop& desktop, const QRect& area)
{
    const QImage image = desktop.Grab(area);
    int runTop = -1, left = image.width(), right = -1;
    for (int y = 0; y <= image.height(); ++y) {
        int count = 0, rowLeft = image.width(), rowRight = -1;
        for (int x = 0; y < image.height() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.blue() - c.red() > 40 && c.blue() >= c.green()) { // Fusion's, or Windows' light one
                ++count;
                rowLeft = std::min(rowLeft, x);
                rowRight = std::max(rowRight, x);
            }
        }
        if (count > 40) {
            if (runTop < 0)
                runTop = y;
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
        } else if (runTop >= 0) {
            if (y - runTop >= 8)
                return QRect(area.left() + left, area.top() + runTop, right - left + 1, y - runTop);
            runTop = -1;
            left = image.width();
            right = -1;
        }
    }
    return {};
}

QRect TFrameTest::OpenListOnPage(const QRect& panel, QRectF pageButton, const QRectF& list)
{
    QRect row;
    if (OpenPage(panel, pageButton, list) && Click(OnPage(panel, list).center()))
        WaitUntil(
            [&] {
                return !(row = HighlightedBand(*desktop, OnPage(panel, {0, 0, 800, 600}))).isEmpty();
            },
            ShowTimeout);
    return row;
}

TEST_P(TResolutionPickTest, ShowsTheWarningOverThePanel)
{
    Start();
    const TDesktop::TWindow panel = ToThePanel();
    ASSERT_NE(panel.id, 0u) << "no main panel";
    const std::vector<std::uint32_t> before = view->Stacking();
    // "Game Resolution" on the "Graphics" page.
    const QRect band = OpenListOnPage(panel.rect, {160, 0, 137, 49}, {296, 74, 177, 26});
    ASSERT_FALSE(band.isEmpty()) << "the list did not open";
    const QPoint row = band.center();
    switch (GetParam()) {
    case TPick::MouseOnTheChosenEntry:
        // Along the row, as a hand moves: the open list takes no release where it was opened.
        ASSERT_TRUE(MoveTo(row + QPoint(15, 0)));
        QThread::msleep(1000); // past a double click's time, which the open list waits for
        ASSERT_TRUE(Click(row + QPoint(30, 0)));
        break;
    case TPick::KeyboardOnTheChosenEntry:
        ASSERT_TRUE(desktop->Input({"key", "Return"}));
        break;
    case TPick::KeyboardOnAnotherEntry:
        ASSERT_TRUE(desktop->Input({"key", "Down", "Return"}));
        break;
    }
    const xcb_window_t box = WaitForBox(*view, panel.id, before);
    ASSERT_NE(box, 0u) << "no warning";
    EXPECT_EQ(view->Title(box), "Warning");
    ExpectOverThePanel(*desktop, *view, box, panel.id);
}

INSTANTIATE_TEST_SUITE_P(Table, TResolutionPickTest,
                         ::testing::Values(TPick::MouseOnTheChosenEntry, TPick::KeyboardOnTheChosenEntry,
                                           TPick::KeyboardOnAnotherEntry),
                         [](const auto& info) {
                             switch (info.param) {
                             case TPick::MouseOnTheChosenEntry:
                                 return std::string("MouseOnTheChosenEntry");
                             case TPick::KeyboardOnTheChosenEntry:
                                 return std::string("KeyboardOnTheChosenEntry");
                             case TPick::KeyboardOnAnotherEntry:
                                 break;
                             }
                             return std::string("KeyboardOnAnotherEntry");
                         });

// ---- The welcome text fits its field: read from the screen, no line needs scrolling.

// The ink of the text, as bands of rows, grouped into paragraphs at the blank lines between.
struct TParagraph {
    int top, bottom, left, right;
};
std::vector<TParagraph> Paragraphs(const QImage& field, int blankLine)
{
    // The most common colour is the field's background.
    std::map<QRgb, int> counts;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x)
            ++counts[field.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<TParagraph> found;
    int lastInk = -blankLine - 1;
    for (int y = 0; y < field.height(); ++y) {
        int left = field.width(), right = -1;
        for (int x = 0; x < field.width(); ++x)
            if (qGray(field.pixel(x, y)) + 60 < qGray(background)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0)
            continue;
        if (y - lastInk > blankLine || found.empty())
            found.push_back({y, y, left, right});
        TParagraph& paragraph = found.back();
        paragraph.bottom = y;
        paragraph.left = std::min(paragraph.left, left);
        paragraph.right = std::max(paragraph.right, right);
        lastInk = y;
    }
    return found;
}

TEST_F(TFrameTest, TheWelcomeTextFitsItsFieldWithoutScrolling)
{
    Start();
    const TDesktop::TWindow welcome = WaitForWindow(WelcomeSize);
    ASSERT_NE(welcome.id, 0u);
    // The field's inside, its frame left out.
    const QRect memo(welcome.rect.left() + 16 + 3, welcome.rect.top() + 16 + 3, 450 - 6, 268 - 6);
    QImage shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            shown = desktop->Grab(memo);
            return Paragraphs(shown, 8).size() >= 4;
        },
        ShowTimeout))
        << "no text in the welcome window";
    const std::vector<TParagraph> paragraphs = Paragraphs(shown, 8);
    // The greeting, three paragraphs, then "Version: 14Oct03", whole and above the field's end.
    ASSERT_EQ(paragraphs.size(), 5u) << "a scroll bar, or a paragraph out of view";
    const TParagraph& version = paragraphs.back();
    const TParagraph& greeting = paragraphs.front();
    EXPECT_LT(version.right - version.left, memo.width() / 2) << "the last line is not the version's";
    EXPECT_LE(version.bottom - version.top, greeting.bottom - greeting.top + 2) << "more than one line";
    EXPECT_LT(version.bottom, memo.height() - 2) << "the version line is cut at the field's end";
}

// ---- Nothing cut on a 1920 x 1080 screen, at 100 % and at 200 % (Qt's scale, as a player sets it).

class TScaleTest : public TFrameTest, public ::testing::WithParamInterface<double> {
protected:
    TDesktop::TOptions Options() const override { return {true, false, {1920, 1080}, GetParam()}; }
};

// The pixels of a picture that are ink, row by row: far from the background, the colour most
// of the picture has, or of each row (a title bar's shading runs from top to bottom).
enum class TBackground { Plain, ShadedDown };
std::vector<bool> Ink(const QImage& image, TBackground kind)
{
    const auto mostCommon = [&](int top, int bottom) {
        std::map<QRgb, int> counts;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    };
    const QRgb plain = kind == TBackground::Plain ? mostCommon(0, image.height()) : 0;
    std::vector<bool> ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb background = kind == TBackground::Plain ? plain : mostCommon(y, y + 1);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            ink.push_back(std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                              std::abs(qBlue(c) - qBlue(background)) >
                          120);
        }
    }
    return ink;
}

// The columns of a title bar that hold some ink.
std::vector<bool> InkColumns(const QImage& image)
{
    const std::vector<bool> ink = Ink(image, TBackground::ShadedDown);
    const auto width = static_cast<std::size_t>(image.width());
    std::vector<bool> columns(width);
    for (std::size_t i = 0; i < ink.size(); ++i)
        if (ink[i])
            columns[i % width] = true;
    return columns;
}

// How few columns of `shown` differ from `text`'s ink at the best place along it (text's
// size when it does not fit).
int Mismatch(const std::vector<bool>& shown, const std::vector<bool>& text)
{
    int best = int(text.size());
    for (std::size_t at = 0; at + text.size() <= shown.size(); ++at) {
        int differ = 0;
        for (std::size_t x = 0; x < text.size(); ++x)
            differ += shown[at + x] != text[x];
        best = std::min(best, differ);
    }
    return best;
}

// The title bar the window manager drew over a window, grabbed from the screen, its top and
// bottom lines left out.
QImage TitleBar(const TDesktop& desktop, const TWindowManagerView& view, const TDesktop::TWindow& window)
{
    const QMargins frame = view.FrameExtents(window.id);
    if (frame.top() < 8)
        return {};
    return desktop.Grab(QRect(window.rect.left() - frame.left(), window.rect.top() - frame.top() + 2,
                              window.rect.width() + frame.left() + frame.right(), frame.top() - 4));
}

TEST_P(TScaleTest, TheErrorBoxShowsItsWholeCaption)
{
    TDesktop::TWindow panel;
    const xcb_window_t boxId = ErrorBoxOfAFailedLoad(panel);
    ASSERT_NE(boxId, 0u) << "no error box";
    ASSERT_TRUE(WaitUntil([&] { return desktop->ActiveWindow() == boxId; }, ShowTimeout));
    ExpectDrawn(*desktop, boxId);
    TDesktop::TWindow box;
    QImage boxBar;
    // The box as it stands once it is framed and drawn: two grabs alike in a row.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const TDesktop::TWindow& window : desktop->Windows(Title))
                if (window.id == boxId)
                    box = window;
            const QImage previous = boxBar;
            QThread::msleep(200);
            boxBar = TitleBar(*desktop, *view, box);
            return !boxBar.isNull() && boxBar == previous;
        },
        ShowTimeout))
        << "the box has no title bar";

    // The caption as the window manager draws it whole: over a window far wider than the text.
    const xcb_window_t wide = view->MakeWindow(Title, {1200, 100});
    ASSERT_TRUE(WaitUntil([&] { return desktop->ActiveWindow() == wide; }, ShowTimeout));
    QImage wideBar;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const QImage previous = wideBar;
            QThread::msleep(200);
            const std::vector<TDesktop::TWindow> shown = desktop->Windows(Title);
            const auto it = std::find_if(shown.begin(), shown.end(), [&](auto& w) { return w.id == wide; });
            wideBar = it == shown.end() ? QImage() : TitleBar(*desktop, *view, *it);
            return !wideBar.isNull() && wideBar == previous;
        },
        ShowTimeout));
    // The text stands in the bar's middle, away from the icon and the buttons at its ends.
    const std::vector<bool> wideInk = InkColumns(wideBar);
    const auto middle = wideInk.begin() + wideInk.size() / 5, end = wideInk.begin() + wideInk.size() * 4 / 5;
    const auto first = std::find(middle, end, true);
    const auto last = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(first), true).base();
    ASSERT_GT(last - first, 40) << "no caption over the wide window";
    const std::vector<bool> caption(first, last);

    const int differ = Mismatch(InkColumns(boxBar), caption);
    std::cout << "scale " << GetParam() << ": box " << box.rect.width() << " x " << box.rect.height() << ", title bar "
              << boxBar.width() << " wide, caption " << caption.size() << " wide, " << differ << " columns differ"
              << std::endl;
    EXPECT_LE(differ, 3) << "the caption is cut: the box is " << boxBar.width() << " wide with its frame, the caption "
                         << caption.size();
}

TEST_P(TScaleTest, TheEditableListsShowTheirTextsStart)
{
    Start();
    const TDesktop::TWindow panel = ToThePanel();
    ASSERT_NE(panel.id, 0u) << "no main panel";
    ASSERT_TRUE(OpenPage(panel.rect, {16, 0, 136, 49}, {540, 226, 150, 22})); // "Gameplay"
    const double scale = panel.rect.width() / PanelDesign.width();
    // Their texts, without the frame and the arrow, as the page shows them.
    const QRectF lists[] = {{376, 504, 137, 26}, {408, 544, 113, 26}}; // "Flight Model", "Force Feedback"
    std::vector<QRect> texts;
    std::vector<std::vector<bool>> shown;
    for (const QRectF& list : lists) {
        const QRect field = OnPage(panel.rect, list);
        texts.push_back(
            field.adjusted(int(3 * scale), field.height() / 4, -int(list.height() * scale), -field.height() / 4));
        shown.push_back(Ink(desktop->Grab(texts.back()), TBackground::Plain));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The field's own start of its text: Home in it; the text cursor stands at its left edge.
        ASSERT_TRUE(Click(texts[i].center()));
        ASSERT_TRUE(desktop->Input({"key", "Home"}));
        QThread::msleep(300);
        const std::vector<bool> start = Ink(desktop->Grab(texts[i]), TBackground::Plain);
        // Alike but for a pixel or two of sideways shift; a scrolled text is off by whole letters.
        const int width = texts[i].width();
        int differ = int(start.size());
        for (int shift = -2 * int(GetParam()); shift <= 2 * int(GetParam()); ++shift) {
            int count = 0;
            for (std::size_t p = 0; p < start.size(); ++p) {
                const int x = int(p) % width + shift;
                count += (x >= 0 && x < width && shown[i][p - int(p) % width + std::size_t(x)]) != start[p];
            }
            differ = std::min(differ, count);
        }
        std::cout << "scale " << GetParam() << ", list at " << lists[i].x() << ", " << lists[i].y() << ": " << differ
                  << " of " << start.size() << " pixels differ from its start" << std::endl;
        // The text cursor's line, a pixel or two wide, is all that may differ.
        EXPECT_LE(differ, texts[i].height() * int(GetParam() + 1))
            << "the list at " << lists[i].x() << ", " << lists[i].y() << " does not show its text's start";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TScaleTest, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? "At100Percent" : "At200Percent"; });

// On a large screen the panel stands a little over its design size, its page and fonts with it.
class TLargeScreenTest : public TFrameTest {
protected:
    TDesktop::TOptions Options() const override { return {true, false, {1920, 1080}}; }
};

TEST_F(TLargeScreenTest, TheFlyNowListsHaveRowsOf18DesignPixels)
{
    Start();
    const TDesktop::TWindow panel = ToThePanel();
    ASSERT_NE(panel.id, 0u) << "no main panel";
    // "Player Plane" on the "Fly Now" page.
    const QRect row = OpenListOnPage(panel.rect, {304, 0, 137, 49}, {24, 96, 165, 26});
    ASSERT_FALSE(row.isEmpty()) << "the list did not open";
    // The page is drawn at the panel's size on the screen: 18 design pixels at that scale.
    const double expected = 18 * panel.rect.width() / PanelDesign.width();
    std::cout << "panel " << panel.rect.width() << " wide, row " << row.height() << " high, " << expected << " expected"
              << std::endl;
    EXPECT_NEAR(row.height(), expected, 1.5);
}

} // namespace
} // namespace roder::test
