#include "pages/TForm4.h"

#include <iterator>

#include "gamefiles/DetailDistances.h"
#include "gamefiles/IniKeys.h"
#include "gamefiles/TPanelIniFile.h"
#include "widgets/forms/PageControls.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/controls/Styling.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TReadingOrder.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder {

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
    std::int32_t flag;
};
const TRendererEntry kRenderers[] = {{"Glide/OpenGlide", 4, 1}, {"Direct Draw", 0, 0}};

constexpr std::uint32_t kWidthOffset = 212;
constexpr std::uint32_t kHeightOffset = 216;
constexpr std::uint32_t kRendererFlagOffset = 44;
constexpr std::uint32_t kRendererOffset = 220;
constexpr std::uint32_t kCloudsOffset = 52;

const QColor kSightGreen{0, 128, 0};

// Layout: labels of the left column at x 16 with their edits at x 184; the middle column's
// boxes at x 296 with labels to their right; the switches at x 584 with labels to their right.
constexpr int kLeftEdit = 184;
constexpr int kMiddle = 296;
constexpr int kRight = 584;
const QSize kSpinSize{84, 26};
const QSize kBoxSize{23, 22};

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

void ShowRangeColour(TSpinEdit* spin)
{
    SetTextColor(spin, spin->Value() > 100 ? QColor(Qt::red) : QColor(Qt::black));
    spin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

TForm4::TForm4(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form4"));
    MakeControls();

    m_fields = {
        {36, Switch(LMDCheckBox1, TTicked::IfOne, kOneZero)},
        {48, Switch(LMDCheckBox2, TTicked::IfNonZero, kHundredZero)},
        {kCloudsOffset, Switch(LMDCheckBox3, TTicked::IfNonZero, kOneZero)},
        {64, Switch(LMDCheckBox4, TTicked::IfNonZero, kHundredZero)},
        {76, Switch(LMDCheckBox5, TTicked::IfNonZero, kOneZero)},
        {84, Switch(LMDCheckBox6, TTicked::IfOne, kOneZero)},
        {244, Switch(LMDCheckBox7, TTicked::IfOne, kOneZero)},
        {224, Switch(LMDCheckBox8, TTicked::IfOne, kOneZero)},
        {4, Integer(LMDSpinEdit1)},
        {8, Integer(LMDSpinEdit2)},
        {12, Integer(LMDSpinEdit5)},
        {16, Integer(LMDSpinEdit6)},
        {40, Integer(LMDSpinEdit7)},
    };
    m_iniFields = {panelini::kKeys,
                   {
                       {&panelini::kAircraftZoom, ZDspin},
                       {&panelini::kEffectsZoom, zeSpin},
                       {&panelini::kObjectsZoom, zoSpin},
                       {&panelini::kSightRange, SRspin},
                   }};

    // "Clouds On" exists for single player only; the mode is fixed for the whole run.
    if (m_context.install->SinglePlayer != 1) {
        std::erase_if(m_fields, [](const TPrefsField& field) { return field.offset == kCloudsOffset; });
        LMDLabel14->hide();
        LMDCheckBox3->hide();
    }

    // The range colours apply to loaded values too.
    Connect(LMDSpinEdit1, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit1Change, TDuringLoad::Run);
    Connect(LMDSpinEdit2, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit2Change, TDuringLoad::Run);
    Connect(LMDSpinEdit5, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit5Change, TDuringLoad::Run);
    Connect(LMDSpinEdit6, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit6Change, TDuringLoad::Run);
    Connect(LMDSpinEdit7, &TSpinEdit::valueChanged, &TForm4::LMDSpinEdit7Change, TDuringLoad::Run);
    // The warning and the renderer dependency are for the user's changes: the load's
    // selections run neither.
    Connect(LMDComboBox1, &TComboBox::currentIndexChanged, &TForm4::LMDComboBox1Select);
    Connect(LMDComboBox2, &TComboBox::currentIndexChanged, &TForm4::LMDComboBox2Change);
    Connect(LMDButton1, &TButton::clicked, &TForm4::LMDButton1Click);

    SetReadingOrder(this, {kLeftColumn, kMiddleColumn, kRightColumn});
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize());
}

void TForm4::MakeControls()
{
    auto* background = new TBackgroundPicture(TPicture::Graphics, this);
    background->setObjectName(QStringLiteral("Image1"));

    TLabel* title =
        MakeLabel(this, "LMDLabel1", QStringLiteral("Graphics Settings"), QPoint(0, 0), 27, TTextShadow::Raised);
    title->move((DesignSize.width() - title->width()) / 2, 0);
    title->setAlignment(Qt::AlignCenter);

    // Left column.
    MakeLabel(this, "LMDLabel2", QStringLiteral("Game Mode"), QPoint(16, 48));
    QStringList renderers;
    for (const TRendererEntry& entry : kRenderers)
        renderers << QString::fromLatin1(entry.text);
    LMDComboBox2 = MakeList(this, "LMDComboBox2", QRect(16, 74, 201, 26), renderers, false, QStringLiteral("Game Mode"),
                            QStringLiteral("Choose the rendering engine best supported by your hardware. "
                                           "Glide/OpenGlide requires a 3dfx card or the OpenGlide wrapper loaded. "
                                           "These will produce the best graphics."));
    LMDComboBox2->SetDesignText(QStringLiteral("Glide/OpenGlide"));

    TLabel* sightLabel = MakeLabel(this, "LMDLabel3", QStringLiteral("Sight Range"), QPoint(16, 126));
    SetTextColor(sightLabel, kSightGreen);
    SRspin = MakeSpinEdit(this, "SRspin", SpinPlace(kLeftEdit, 124), SpinSetup(panelini::kSightRange, 10, 250, 2000),
                          QStringLiteral("Sight Range"),
                          QStringLiteral("Sets the minumum range for the display of the max detail models. All "
                                         "\"Zoom\" settings and actual object size effect final display distance."));
    MakeLabel(this, "LMDLabel4", QStringLiteral("Zoom Aircraft"), QPoint(16, 166));
    ZDspin = MakeSpinEdit(this, "ZDspin", SpinPlace(kLeftEdit, 164), SpinSetup(panelini::kAircraftZoom, 5, 25, 100),
                          QStringLiteral("Zoom Aircraft"),
                          QStringLiteral("Changes the details display distances for aircraft and balloons."));
    MakeLabel(this, "LMDLabel5", QStringLiteral("Zoom Effects"), QPoint(16, 206));
    zeSpin =
        MakeSpinEdit(this, "zeSpin", SpinPlace(kLeftEdit, 204), SpinSetup(panelini::kEffectsZoom, 5, 10, 100),
                     QStringLiteral("Zoom Effects"),
                     QStringLiteral("Changes the details display distances for game effects (flak, smoke, etc.)."));
    MakeLabel(this, "LMDLabel6", QStringLiteral("Zoom Objects"), QPoint(16, 246));
    zoSpin = MakeSpinEdit(this, "zoSpin", SpinPlace(kLeftEdit, 244), SpinSetup(panelini::kObjectsZoom, 5, 10, 100),
                          QStringLiteral("Zoom Objects"),
                          QStringLiteral("Changes the details display distances for ground objects."));
    for (TSpinEdit* centred : {SRspin, ZDspin, zeSpin, zoSpin})
        centred->setAlignment(Qt::AlignCenter);

    const QString aboveHundred = QStringLiteral(" Can be set above 100, but display errors can occur.");
    MakeLabel(this, "LMDLabel7", QStringLiteral("Terrain Detail"), QPoint(16, 310));
    LMDSpinEdit1 = MakeSpinEdit(
        this, "LMDSpinEdit1", SpinPlace(kLeftEdit, 308), {20, 120, 1, 10, 100}, QStringLiteral("Terrain Detail"),
        QStringLiteral("Distance at which terrain polygons are filled with textures.") + aboveHundred);
    MakeLabel(this, "LMDLabel8", QStringLiteral("Terrain Range"), QPoint(16, 350));
    LMDSpinEdit2 = MakeSpinEdit(this, "LMDSpinEdit2", SpinPlace(kLeftEdit, 348), {20, 120, 1, 10, 100},
                                QStringLiteral("Terrain Range"),
                                QStringLiteral("Sets \"fog\" distance over terrain.") + aboveHundred);
    MakeLabel(this, "LMDLabel9", QStringLiteral("Object Range"), QPoint(16, 390));
    LMDSpinEdit5 = MakeSpinEdit(
        this, "LMDSpinEdit5", SpinPlace(kLeftEdit, 388), {20, 120, 1, 10, 100}, QStringLiteral("Object Range"),
        QStringLiteral("Determines the distance at which ground objects are drawn in detail.") + aboveHundred);
    MakeLabel(this, "LMDLabel10", QStringLiteral("Aircraft Range"), QPoint(16, 430));
    LMDSpinEdit6 = MakeSpinEdit(
        this, "LMDSpinEdit6", SpinPlace(kLeftEdit, 428), {20, 120, 1, 10, 100}, QStringLiteral("Aircraft Range"),
        QStringLiteral("Determines the distance at which aircraft are drawn in detail.") + aboveHundred);
    for (TSpinEdit* left : {LMDSpinEdit1, LMDSpinEdit2, LMDSpinEdit5, LMDSpinEdit6})
        left->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Middle.
    MakeLabel(this, "LMDLabel11", QStringLiteral("Game Resolution"), QPoint(kMiddle, 48));
    QStringList resolutions;
    for (const TResolution& entry : ResolutionTable)
        resolutions << QString::fromLatin1(entry.text);
    LMDComboBox1 = MakeList(this, "LMDComboBox1", QRect(kMiddle, 74, 177, 26), resolutions, false,
                            QStringLiteral("Game Resolution"),
                            QStringLiteral("Choose the display resolution for the flight portion of the game. Higher "
                                           "resolutions may not be supported by your video card."));
    LMDComboBox1->SetDesignText(QStringLiteral("1024 x 768"));

    LMDLabel17 = MakeLabel(this, "LMDLabel17", QStringLiteral("Reduced Combat Detail"), QPoint(kMiddle + 32, 124));
    LMDCheckBox6 = MakeCheckBox(
        this, "LMDCheckBox6", BoxPlace(kMiddle, 126), 20, QStringLiteral("Reduced Combat Detail"),
        QStringLiteral("Reduces the viewing distance in the game during combat to boost frame rate. A good idea."));
    MakeLabel(this, "LMDLabel18", QStringLiteral("Custom Textures On"), QPoint(kMiddle + 32, 164));
    LMDCheckBox7 = MakeCheckBox(this, "LMDCheckBox7", BoxPlace(kMiddle, 166), 20, QStringLiteral("Custom Textures On"),
                                QStringLiteral("Check this box to see all of the new textures for aircraft. Isn't "
                                               "that why you got this add-on?"));

    TLabel* densityLabel = MakeLabel(this, "LMDLabel19", QStringLiteral("Ground Density"), QPoint(kMiddle, 214));
    SetTextColor(densityLabel, kSightGreen);
    // Its warning concerns multiplayer; in single player the edit has no hint.
    const QString densityHint =
        m_context.install->SinglePlayer == 1
            ? QString()
            : QStringLiteral("Lowering this setting removes objects from the game to increase frame rates. Raise it "
                             "only if you have a killer CPU(2Ghz+). Setting in MMP may crash game.");
    LMDSpinEdit7 = MakeSpinEdit(this, "LMDSpinEdit7", SpinPlace(kMiddle + 160, 212), {0, 250, 5, 30, 100},
                                QStringLiteral("Ground Density"), densityHint);
    LMDSpinEdit7->setAlignment(Qt::AlignCenter);

    // Right column: the switches.
    struct TSwitchRow {
        TCheckBox** box;
        const char* boxName;
        const char* labelName;
        const char* label;
        const char* hint;
    };
    const TSwitchRow switches[] = {
        {&LMDCheckBox1, "LMDCheckBox1", "LMDLabel12", "Max Detail On",
         "Check this to show the highest level of model detail. Turning off will boost frame rates."},
        {&LMDCheckBox2, "LMDCheckBox2", "LMDLabel13", "Weather On", "Turns on the layered clouds."},
        {&LMDCheckBox3, "LMDCheckBox3", "LMDLabel14", "Clouds On", "Turns on clouds."},
        {&LMDCheckBox4, "LMDCheckBox4", "LMDLabel15", "Shadows On",
         "Turns on ground shadows. Setting this to off can greatly improve frame rate for little visual impact."},
        {&LMDCheckBox5, "LMDCheckBox5", "LMDLabel16", "Prop On",
         "Shows the animated transparent prop effect. Setting to off may boost frame rate a bit."},
        {&LMDCheckBox8, "LMDCheckBox8", "LMDLabel20", "Low Resolution\nTerrain Tiles",
         "Forces game to use the larger terrain tiles. Setting to on will boost frame rate."},
    };
    int y = 52;
    for (const TSwitchRow& row : switches) {
        const QString label = QString::fromLatin1(row.label);
        TLabel* caption = MakeLabel(this, row.labelName, label, QPoint(kRight + 32, y - 2));
        if (row.box == &LMDCheckBox3)
            LMDLabel14 = caption;
        *row.box =
            MakeCheckBox(this, row.boxName, BoxPlace(kRight, y), 20, OneLine(label), QString::fromLatin1(row.hint));
        y += 40;
    }

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), QRect(600, 520, 153, 49),
                            TTextShadow::Raised, QStringLiteral("Press to save your Graphics Settings."), kMaroon);
}

void TForm4::FormResize()
{
    FitLabelsToText(this);
}

void TForm4::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    LoadFields(prefs, m_fields);

    ResWidth = prefs.ReadInt32(kWidthOffset);
    m_widthRead = true;
    ResHeight = prefs.ReadInt32(kHeightOffset);
    m_heightRead = true;
    SelectResolution();

    RendererCode = prefs.ReadInt32(kRendererOffset);
    m_rendererRead = true;
    for (int entry = 0; entry < static_cast<int>(std::size(kRenderers)); ++entry) {
        if (RendererCode == kRenderers[entry].code) {
            LMDComboBox2->SetItemIndex(entry);
            ShowRenderer(entry);
            break;
        }
    }
    prefs.Close();

    m_iniFields.Load(TPanelIniFile(m_context.install->GameFolder));
}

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
    m_rendererShown = entry;
    const bool glide = entry == Glide;
    LMDLabel17->setEnabled(glide);
    LMDCheckBox6->setEnabled(glide);
}

void TForm4::LMDButton1Click()
{
    const TInstallContext& install = *m_context.install;
    TPrefsFile prefs;
    prefs.Open(install.PrefsPath);
    SaveFields(prefs, m_fields);

    const int resolution = LMDComboBox1->ItemIndex();
    if (resolution >= 0) {
        ResWidth = ResolutionTable[static_cast<std::size_t>(resolution)].width;
        ResHeight = ResolutionTable[static_cast<std::size_t>(resolution)].height;
        m_widthRead = m_heightRead = true;
    }
    if (m_widthRead)
        prefs.WriteInt32(kWidthOffset, ResWidth);
    if (m_heightRead)
        prefs.WriteInt32(kHeightOffset, ResHeight);

    const int renderer = LMDComboBox2->ItemIndex();
    if (renderer >= 0) {
        RendererCode = kRenderers[renderer].code;
        m_rendererRead = true;
        prefs.WriteInt32(kRendererFlagOffset, kRenderers[renderer].flag);
    }
    if (m_rendererRead)
        prefs.WriteInt32(kRendererOffset, RendererCode);
    prefs.Close();

    RecomputeDetailDistances(install.ObjDatPath, ZDspin->Value(), zeSpin->Value(), zoSpin->Value(), SRspin->Value());
    TPanelIniFile ini(install.GameFolder);
    m_iniFields.Save(ini);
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

void TForm4::LMDSpinEdit7Change()
{
    ShowRangeColour(LMDSpinEdit7);
}

void TForm4::LMDComboBox1Select()
{
    if (LMDComboBox1->ItemIndex() < 0)
        return;
    Services().boxes->Warning(
        this, QStringLiteral("Some of these resolutions may be incompatible with the video mode and/or drivers"));
}

void TForm4::LMDComboBox2Change()
{
    const int entry = LMDComboBox2->ItemIndex();
    if (entry < 0 || entry == m_rendererShown)
        return;
    ShowRenderer(entry);
    LMDCheckBox6->setChecked(entry == Glide);
}

} // namespace roder
