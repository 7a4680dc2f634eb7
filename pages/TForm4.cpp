/*
 * Builds the graphics page and carries its values between the controls, the preferences file and
 * roder.ini. A table of rows ties controls to their labels, places, stored fields and hints;
 * FormShow loads through that table and the save button saves through it. Resolution and renderer
 * need matching against lists, so two callbacks handle them on the open preferences file and keep
 * the raw values in the static ResWidth, ResHeight and RendererCode. The constructor makes the
 * controls first, because withdrawing a row and connecting handlers both need the finished table.
 * A save also recomputes the detail distances from four of the spin edits.
 */
#include "pages/TForm4.h"

#include <iterator>

#include "gamefiles/DetailDistances.h"
#include "gamefiles/IniKeys.h"
#include "gamefiles/TPrefsFile.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

// The position here is also the position in the resolution list, so load and save index this table
// by the list's index. Widths 640, 800 and 1024 occur once and can be matched alone; 1280 occurs
// twice and 1600 three times, so those entries need the height as well. A new entry that shares a
// width with a widthOnly entry would be hidden behind it if it stood later.
const std::vector<TForm4::TResolution> TForm4::ResolutionTable = {
    {"    640 x 480", 640, 480, true},  {"    800 x 600", 800, 600, true},  {"  1024 x 768", 1024, 768, true},
    {"  1280 x 960", 1280, 960, false}, {"1280 x 1024", 1280, 1024, false}, {"  1600 x 900", 1600, 900, false},
    {"1600 x 1024", 1600, 1024, false}, {"1600 x 1200", 1600, 1200, false},
};

namespace {

// The renderer entries: code at 220 and flag at 44.
struct TRendererEntry {
    const char* text;
    std::int32_t code;
    // Written at 44 on save beside the code; the load picks the list entry by the code alone.
    std::int32_t flag;
};
// The order must agree with the enum TRenderer, since ShowRenderer compares the list index with
// Glide, which is 0. Index and code differ: entry 0 stores code 4, and entry 1 stores code 0.
const TRendererEntry kRenderers[] = {{"Glide/OpenGlide", 4, 1}, {"Direct Draw", 0, 0}};

constexpr std::uint32_t kWidthOffset = 212;
constexpr std::uint32_t kHeightOffset = 216;
constexpr std::uint32_t kRendererFlagOffset = 44;
constexpr std::uint32_t kRendererOffset = 220;
// Used both by the row that stores the switch and by the constructor's Withdraw, which finds the
// row by this offset; the two must stay the same.
constexpr std::uint32_t kCloudsOffset = 52;

const QColor kSightGreen{0, 128, 0};

// Layout: labels of the left column at x 16 with their edits at x 184; the middle column's
// boxes at x 296 with labels to their right; the switches at x 584 with labels to their right.
constexpr int kLeftEdit = 184;
constexpr int kMiddle = 296;
constexpr int kRight = 584;
const QSize kSpinSize{84, 26};
const QSize kBoxSize{23, 22};

// The three columns meet without a gap and start 6 pixels left of their controls: the left one
// covers x 0 to 290, the middle one 290 to 578 and the right one 578 to 800. A control moved over
// one of these borders changes its place in the reading order.
constexpr QRect kLeftColumn{0, 0, kMiddle - 6, 600};
constexpr QRect kMiddleColumn{kMiddle - 6, 0, kRight - kMiddle, 600};
constexpr QRect kRightColumn{kRight - 6, 0, 800 - kRight + 6, 600};

QRect SpinPlace(int x, int y)
{
    return {QPoint(x, y), kSpinSize};
}

QRect BoxPlace(int x, int y)
{
    return {QPoint(x, y), kBoxSize};
}

// The right column's switches, one every 40 pixels, their labels to the right.
QRect SwitchBox(int row)
{
    // Row 0 stands at y 52 and row 5 at 52 + 40 * 5 = 252.
    return BoxPlace(kRight, 52 + 40 * row);
}
QPoint SwitchLabel(int row)
{
    // The label starts 2 pixels above its box and 32 to the right of the box's left edge; with a
    // box 23 wide that leaves a gap of 9.
    return {kRight + 32, 50 + 40 * row};
}

// The upper limit lies above 100 on purpose of the hints: such values are allowed but shown in red
// by ShowRangeColour.
constexpr TSpinRange kRangeLimits{20, 120};

// The limit itself is still black: 100 stays black and 101 turns red. The alignment is set on each
// call too, so LMDSpinEdit7, which MakeControls centres, becomes left aligned once its value first
// changes.
void ShowRangeColour(TSpinEdit* spin)
{
    SetTextColor(spin, spin->Value() > 100 ? QColor(Qt::red) : QColor(Qt::black));
    spin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

// The services and the install context are dereferenced here, so both must be set in the context;
// pageHostSize alone may be null, and then a default QSize goes to PrepareLayout.
TForm4::TForm4(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form4"));
    // Has to come first: the control pointers have no initial value, and both the Withdraw and the
    // connections below use what this call creates.
    MakeControls();

    // "Clouds On" exists for single player only; the mode is fixed for the whole run. The row
    // goes when the load reaches its field, so a load that fails before still shows it.
    if (m_context.install->SinglePlayer != 1)
        m_settings.Withdraw(kCloudsOffset);

    // The range colours apply to loaded values too.
    Connect(LMDSpinEdit1, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit1Change, TDuringLoad::Run);
    Connect(LMDSpinEdit2, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit2Change, TDuringLoad::Run);
    Connect(LMDSpinEdit5, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit5Change, TDuringLoad::Run);
    Connect(LMDSpinEdit6, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit6Change, TDuringLoad::Run);
    Connect(LMDSpinEdit7, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit7Change, TDuringLoad::Run);
    // The warning and the renderer dependency are for the user's changes: the load's
    // selections run neither.
    Connect(LMDComboBox1, &TComboBox::activated, &TForm4::LMDComboBox1Select); // every pick, a re-pick too
    // Since this does not run for the load's selection, LoadResolutionAndRenderer calls
    // ShowRenderer itself.
    Connect(LMDComboBox2, &TComboBox::currentIndexChanged, &TForm4::LMDComboBox2Change);
    Connect(LMDButton1, &TButton::clicked, &TForm4::LMDButton1Click);

    SetReadingOrder(this, {kLeftColumn, kMiddleColumn, kRightColumn});
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize(), context.Captions());
}

// The rows take the addresses of the pointer members, so the pointers may be used only after the
// table has been built; the alignment loops therefore stand behind it. Rows marked TPageOwnStore
// get a control, label and hint from the table, while their values go through this page's own load
// and save functions.
void TForm4::MakeControls()
{
    auto* background = new TBackgroundPicture(TPicture::Graphics, m_context.Pictures(), this);
    background->setObjectName(QStringLiteral("Image1"));

    TLabel* title =
        MakeLabel(this, "LMDLabel1", QStringLiteral("Graphics Settings"), QPoint(0, 0), 27, TTextShadow::Raised);
    // The label is first made at 0, 0 because centring needs its width, which is known only once
    // the text and font are set.
    title->move((DesignSize.width() - title->width()) / 2, 0);
    title->setAlignment(Qt::AlignCenter);

    // Both lists are filled in table order, which is what lets the rest of the page use a list
    // index directly as an index into kRenderers or ResolutionTable. Sorting or filtering the
    // items here would save the wrong values.
    QStringList renderers;
    for (const TRendererEntry& entry : kRenderers)
        renderers << QString::fromLatin1(entry.text);
    QStringList resolutions;
    for (const TResolution& entry : ResolutionTable)
        resolutions << QString::fromLatin1(entry.text);
    // Begins with a space because it is appended to hints that end in a full stop.
    const QString aboveHundred = QStringLiteral(" Can be set above 100, but display errors can occur.");
    // Its warning concerns multiplayer; in single player the edit has no hint.
    const QString densityHint =
        m_context.install->SinglePlayer == 1
            ? QString()
            : QStringLiteral("Lowering this setting removes objects from the game to increase frame rates. Raise it "
                             "only if you have a killer CPU(2Ghz+). Setting in MMP may crash game.");

    // In the order of the load: the preferences fields, the resolution and the renderer, then
    // roder.ini. The switches stand in the right column, one every 40 pixels.
    const TSetting rows[] = {
        {"LMDCheckBox1", Box(&LMDCheckBox1), Label("LMDLabel12", "Max Detail On", SwitchLabel(0)), SwitchBox(0),
         PrefsSwitch(36, TTicked::IfOne, kOneZero),
         "Check this to show the highest level of model detail. Turning off will boost frame rates."},
        {"LMDCheckBox2", Box(&LMDCheckBox2), Label("LMDLabel13", "Weather On", SwitchLabel(1)), SwitchBox(1),
         PrefsSwitch(48, TTicked::IfNonZero, kHundredZero), "Turns on the layered clouds."},
        {"LMDCheckBox3", Box(&LMDCheckBox3), Label("LMDLabel14", "Clouds On", SwitchLabel(2), &LMDLabel14),
         SwitchBox(2), PrefsSwitch(kCloudsOffset, TTicked::IfNonZero, kOneZero), "Turns on clouds."},
        {"LMDCheckBox4", Box(&LMDCheckBox4), Label("LMDLabel15", "Shadows On", SwitchLabel(3)), SwitchBox(3),
         PrefsSwitch(64, TTicked::IfNonZero, kHundredZero),
         "Turns on ground shadows. Setting this to off can greatly improve frame rate for little visual impact."},
        {"LMDCheckBox5", Box(&LMDCheckBox5), Label("LMDLabel16", "Prop On", SwitchLabel(4)), SwitchBox(4),
         PrefsSwitch(76, TTicked::IfNonZero, kOneZero),
         "Shows the animated transparent prop effect. Setting to off may boost frame rate a bit."},
        {"LMDCheckBox6", Box(&LMDCheckBox6),
         Label("LMDLabel17", "Reduced Combat Detail", {kMiddle + 32, 124}, &LMDLabel17), BoxPlace(kMiddle, 126),
         PrefsSwitch(84, TTicked::IfOne, kOneZero),
         "Reduces the viewing distance in the game during combat to boost frame rate. A good idea."},
        {"LMDCheckBox7", Box(&LMDCheckBox7), Label("LMDLabel18", "Custom Textures On", {kMiddle + 32, 164}),
         BoxPlace(kMiddle, 166), PrefsSwitch(244, TTicked::IfOne, kOneZero),
         "Check this box to see all of the new textures for aircraft. Isn't that why you got this add-on?"},
        {"LMDCheckBox8", Box(&LMDCheckBox8), Label("LMDLabel20", "Low Resolution\nTerrain Tiles", SwitchLabel(5)),
         SwitchBox(5), PrefsSwitch(224, TTicked::IfOne, kOneZero),
         "Forces game to use the larger terrain tiles. Setting to on will boost frame rate."},
        {"LMDSpinEdit1", Spin(&LMDSpinEdit1, {.range = kRangeLimits, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel7", "Terrain Detail", {16, 310}), SpinPlace(kLeftEdit, 308), PrefsValue(4),
         "Distance at which terrain polygons are filled with textures." + aboveHundred},
        {"LMDSpinEdit2", Spin(&LMDSpinEdit2, {.range = kRangeLimits, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel8", "Terrain Range", {16, 350}), SpinPlace(kLeftEdit, 348), PrefsValue(8),
         "Sets \"fog\" distance over terrain." + aboveHundred},
        {"LMDSpinEdit5", Spin(&LMDSpinEdit5, {.range = kRangeLimits, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel9", "Object Range", {16, 390}), SpinPlace(kLeftEdit, 388), PrefsValue(12),
         "Determines the distance at which ground objects are drawn in detail." + aboveHundred},
        {"LMDSpinEdit6", Spin(&LMDSpinEdit6, {.range = kRangeLimits, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel10", "Aircraft Range", {16, 430}), SpinPlace(kLeftEdit, 428), PrefsValue(16),
         "Determines the distance at which aircraft are drawn in detail." + aboveHundred},
        {"LMDSpinEdit7",
         Spin(&LMDSpinEdit7, {.range = TSpinRange{0, 250}, .arrowStep = 5, .pageStep = 30, .value = 100}),
         Label("LMDLabel19", "Ground Density", {kMiddle, 214}, kSightGreen), SpinPlace(kMiddle + 160, 212),
         PrefsValue(40), densityHint},
        // 212 and 216, 220 and 44 have rules of their own, walked after these rows.
        {"LMDComboBox1", List(&LMDComboBox1, resolutions, false, "1024 x 768"),
         Label("LMDLabel11", "Game Resolution", {kMiddle, 48}), QRect(kMiddle, 74, 177, 26), TPageOwnStore{},
         "Choose the display resolution for the flight portion of the game. Higher resolutions may not be "
         "supported by your video card."},
        {"LMDComboBox2", List(&LMDComboBox2, renderers, false, "Glide/OpenGlide"),
         Label("LMDLabel2", "Game Mode", {16, 48}), QRect(16, 74, 201, 26), TPageOwnStore{},
         "Choose the rendering engine best supported by your hardware. Glide/OpenGlide requires a 3dfx card or the "
         "OpenGlide wrapper loaded. These will produce the best graphics."},
        {"ZDspin", Spin(&ZDspin, {.arrowStep = 5, .pageStep = 25}), Label("LMDLabel4", "Zoom Aircraft", {16, 166}),
         SpinPlace(kLeftEdit, 164), Ini(panelini::kAircraftZoom),
         "Changes the details display distances for aircraft and balloons."},
        {"zeSpin", Spin(&zeSpin, {.arrowStep = 5, .pageStep = 10}), Label("LMDLabel5", "Zoom Effects", {16, 206}),
         SpinPlace(kLeftEdit, 204), Ini(panelini::kEffectsZoom),
         "Changes the details display distances for game effects (flak, smoke, etc.)."},
        {"zoSpin", Spin(&zoSpin, {.arrowStep = 5, .pageStep = 10}), Label("LMDLabel6", "Zoom Objects", {16, 246}),
         SpinPlace(kLeftEdit, 244), Ini(panelini::kObjectsZoom),
         "Changes the details display distances for ground objects."},
        {"SRspin", Spin(&SRspin, {.arrowStep = 10, .pageStep = 250}),
         Label("LMDLabel3", "Sight Range", {16, 126}, kSightGreen), SpinPlace(kLeftEdit, 124),
         Ini(panelini::kSightRange),
         "Sets the minumum range for the display of the max detail models. All \"Zoom\" settings and actual object "
         "size effect final display distance."},
    };
    // PanelIni() is handed over for the four rows that keep their values in roder.ini.
    m_settings = TSettingTable(this, rows, PanelIni());
    for (TSpinEdit* centred : {SRspin, ZDspin, zeSpin, zoSpin, LMDSpinEdit7})
        centred->setAlignment(Qt::AlignCenter);
    for (TSpinEdit* left : {LMDSpinEdit1, LMDSpinEdit2, LMDSpinEdit5, LMDSpinEdit6})
        left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), QRect(600, 520, 153, 49),
                            TTextShadow::Raised, QStringLiteral("Press to save your Graphics Settings."), kMaroon);
}

void TForm4::FormResize()
{
    FitLabelsToText(this);
}

void TForm4::FormShow()
{
    // The callback fills in what the TPageOwnStore rows leave out: the two lists are selected from
    // fields read there.
    m_settings.Load(*m_context.install, {.prefs = [this](TPrefsFile& prefs) { LoadResolutionAndRenderer(prefs); }});
}

// After the rows' fields, in the open preferences file.
void TForm4::LoadResolutionAndRenderer(TPrefsFile& prefs)
{
    // Each flag goes up only after its own read has returned. If the load stops between two reads,
    // the flags of the later fields are not raised by it, and the save can tell which of the
    // shared statics this page has read.
    ResWidth = prefs.ReadInt32(kWidthOffset);
    m_widthRead = true;
    ResHeight = prefs.ReadInt32(kHeightOffset);
    m_heightRead = true;
    // Needs both numbers, so it waits for the height although some entries match by width alone.
    SelectResolution();

    RendererCode = prefs.ReadInt32(kRendererOffset);
    m_rendererRead = true;
    // Looks for the stored code, not the index: 4 selects entry 0 and 0 selects entry 1. A code
    // found in neither entry leaves the list and the dependency as they were, and RendererCode
    // keeps the value read.
    for (int entry = 0; entry < static_cast<int>(std::size(kRenderers)); ++entry) {
        if (RendererCode == kRenderers[entry].code) {
            LMDComboBox2->SetItemIndex(entry);
            // Only enables or disables here; the tick of LMDCheckBox6 stays as loaded from its own
            // field, unlike in LMDComboBox2Change.
            ShowRenderer(entry);
            break;
        }
    }
}

// The first match wins. A stored 1280 x 1024 passes over entry 3 because 960 differs and selects
// entry 4; a stored 1024 x 600 selects entry 2, whose height is not compared. With 1600 x 1000
// nothing matches and the list's selection is left alone.
void TForm4::SelectResolution()
{
    for (int entry = 0; entry < static_cast<int>(ResolutionTable.size()); ++entry) {
        const TResolution& r = ResolutionTable[static_cast<std::size_t>(entry)];
        if (ResWidth == r.width && (r.widthOnly || ResHeight == r.height)) {
            LMDComboBox1->SetItemIndex(entry);
            return;
        }
    }
}

// Glide allows "Reduced Combat Detail"; Direct Draw disables it (the box keeps its state).
void TForm4::ShowRenderer(int entry)
{
    // Remembered so that LMDComboBox2Change can tell a real change from a notification for the
    // entry already in effect.
    m_rendererShown = entry;
    // The argument is a list index, never a renderer code. Passing RendererCode would go wrong
    // quietly, as Direct Draw's code 0 equals the index Glide.
    const bool glide = entry == Glide;
    LMDLabel17->setEnabled(glide);
    LMDCheckBox6->setEnabled(glide);
}

// Saves through the same table as FormShow, with the page's own fields written in the prefs
// callback. The recomputation hangs on afterPrefs and takes the values straight from the spin
// edits, so it works with what the user sees and not with a fresh read.
void TForm4::LMDButton1Click()
{
    const TInstallContext& install = *m_context.install;
    m_settings.Save(install, {.prefs = [this](TPrefsFile& prefs) { SaveResolutionAndRenderer(prefs); },
                              .afterPrefs =
                                  [&] {
                                      // The order is aircraft, effects, objects, sight range. The
                                      // four arguments come from the same kind of control, so a
                                      // swapped pair would still compile.
                                      RecomputeDetailDistances(install.ObjDatPath, ZDspin->Value(), zeSpin->Value(),
                                                               zoSpin->Value(), SRspin->Value());
                                  }});
}

// Takes the selected list entries first and falls back on the values read. Without a selection, a
// field is written only if its flag is up, so a resolution or renderer the lists don't know
// survives a save unchanged.
void TForm4::SaveResolutionAndRenderer(TPrefsFile& prefs)
{
    const int resolution = LMDComboBox1->ItemIndex();
    if (resolution >= 0) {
        // Width and height both come from the entry, even if the load matched by width alone: a
        // stored 1024 x 600 is shown as entry 2 and goes back as 1024 x 768.
        ResWidth = ResolutionTable[static_cast<std::size_t>(resolution)].width;
        ResHeight = ResolutionTable[static_cast<std::size_t>(resolution)].height;
        // A selected entry is a full value in itself, so both fields may now be written even if
        // the load never reached them.
        m_widthRead = m_heightRead = true;
    }
    // Width and height are checked apart because a load can stop after the first of them.
    if (m_widthRead)
        prefs.WriteInt32(kWidthOffset, ResWidth);
    if (m_heightRead)
        prefs.WriteInt32(kHeightOffset, ResHeight);

    const int renderer = LMDComboBox2->ItemIndex();
    if (renderer >= 0) {
        RendererCode = kRenderers[renderer].code;
        m_rendererRead = true;
        // Written only with a selected entry: the flag is not kept from the load, so there would
        // be no value to put back. Glide gives 1 here and 4 at 220; Direct Draw gives 0 in both.
        prefs.WriteInt32(kRendererFlagOffset, kRenderers[renderer].flag);
    }
    if (m_rendererRead)
        prefs.WriteInt32(kRendererOffset, RendererCode);
}

void TForm4::LMDSpinEdit1Change()
{
    ShowRangeColour(LMDSpinEdit1);
}

void TForm4::LMDSpinEdit2Change()
{
    ShowRangeColour(LMDSpinEdit2);
}

void TForm4::LMDSpinEdit5Change()
{
    ShowRangeColour(LMDSpinEdit5);
}

void TForm4::LMDSpinEdit6Change()
{
    ShowRangeColour(LMDSpinEdit6);
}

// This range runs to 250 in steps of 5, so a single step from 100 to 105 already turns the number
// red.
void TForm4::LMDSpinEdit7Change()
{
    ShowRangeColour(LMDSpinEdit7);
}

void TForm4::LMDComboBox1Select()
{
    // An index below 0 means no entry is selected, and then there is nothing to warn about.
    if (LMDComboBox1->ItemIndex() < 0)
        return;
    // Only informs: the pick stands, and it reaches the file with the next save.
    Services().boxes->Warning(
        this, QStringLiteral("Some of these resolutions may be incompatible with the video mode and/or drivers"));
}

// Reacts to a new renderer chosen by the user. Both an empty selection and the entry already in
// effect end it early; the second check keeps a tick the user has set from being overwritten
// without a change of renderer.
void TForm4::LMDComboBox2Change()
{
    const int entry = LMDComboBox2->ItemIndex();
    if (entry < 0 || entry == m_rendererShown)
        return;
    ShowRenderer(entry);
    // Here the tick follows the renderer as well: moving to Glide ticks the box, moving to Direct
    // Draw clears it. The next save writes that state through the box's row.
    LMDCheckBox6->setChecked(entry == Glide);
}

} // namespace roder
