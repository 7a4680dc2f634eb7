#include "pages/Tfgameplay.h"

#include "gamefiles/TSimIniFile.h"
#include "pages/PageControls.h"
#include "widgets/Artwork.h"
#include "widgets/TBackgroundPicture.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TComboBox.h"
#include "widgets/TLabel.h"
#include "widgets/TSpinEdit.h"

namespace roder {

namespace {

struct TSwitchRow {
    const char* box;
    const char* labelName;
    const char* label;
    QPoint labelPlace;
    QPoint boxPlace;
    const char* hint;
};

const TSwitchRow kSwitches[] = {
    {"LMDCheckBox1", "LMDLabel10", "Vulnerable", {8, 58}, {120, 60}, "Your plane can be damaged."},
    {"LMDCheckBox2",
     "LMDLabel13",
     "Limited Ammo",
     {8, 102},
     {160, 104},
     "Your plane carries a historical amount of ammo."},
    {"LMDCheckBox3",
     "LMDLabel14",
     "Limited Fuel",
     {8, 146},
     {136, 148},
     "Your plane carries a historical amount of fuel."},
    {"LMDCheckBox4",
     "LMDLabel15",
     "G Effects On",
     {8, 190},
     {136, 191},
     "Gravity effects your aircraft and can cause damage."},
    {"LMDCheckBox5",
     "LMDLabel16",
     "Collisions",
     {8, 234},
     {112, 235},
     "Your plane can be damaged by striking other objects."},
    {"LMDCheckBox6", "LMDLabel2", "Stalls", {8, 278}, {72, 279}, "Aircraft can stall under certain flight conditions."},
    {"LMDCheckBox7",
     "LMDLabel3",
     "Sun Glare",
     {8, 322},
     {112, 323},
     "You can be \"blinded\" by the suns glare. Off will improve frame rate on most video cards."},
    {"LMDCheckBox8",
     "LMDLabel4",
     "Gun Jams",
     {8, 366},
     {112, 367},
     "Your guns can overheat and jam. Clear by hitting the \"U\" key."},
    {"LMDCheckBox9",
     "LMDLabel21",
     "Torque Effects On",
     {8, 410},
     {184, 410},
     "Rotory engined aircraft will respond with gyroscopic behavior when flown."},
};

struct TSpinRow {
    const char* spin;
    const char* labelName;
    const char* label;
    QPoint labelPlace;
    QRect place;
    TSpinSetup setup;
    const char* hint;
};

constexpr TSpinSetup kPercent{1, 512, 1, 10, 100};
constexpr TSpinSetup kGunner{10, 2500, 10, 100, 100};

const TSpinRow kSpins[] = {
    {"LMDSpinEdit1",
     "LMDLabel5",
     "Enemy AI%",
     {8, 454},
     {125, 454, 76, 26},
     kPercent,
     "This setting and Score Mult can be adjusted to improve the aggressiveness of the AI by setting greater then "
     "100. The downside is an inflation effect on mission scores."},
    {"LMDSpinEdit2",
     "LMDLabel6",
     "Score Mult%",
     {8, 498},
     {141, 498, 68, 26},
     kPercent,
     "This setting and Enemy AI can be adjusted to improve the aggressiveness of the AI by setting greater then 100. "
     "The downside is an inflation effect on mission scores."},
    {"LMDSpinEdit4",
     "LMDLabel8",
     "GG Base",
     {616, 58},
     {704, 58, 84, 26},
     kGunner,
     "Initial aim for the ground gunner. Lower number indicates a higher initial accuracy."},
    {"LMDSpinEdit5",
     "LMDLabel9",
     "GG Convergence",
     {537, 98},
     {704, 98, 84, 26},
     kGunner,
     "How quickly the ground gunner homes in on the target. Lower is faster."},
    {"LMDSpinEdit3",
     "LMDLabel7",
     "GG Noise",
     {608, 138},
     {704, 138, 84, 26},
     kGunner,
     "Jitter in the ground gunners aim. Lower value is less spray."},
    {"LMDSpinEdit7",
     "LMDLabel12",
     "TG Base",
     {619, 186},
     {704, 186, 84, 26},
     kGunner,
     "Initial aim for the tail gunner. Lower number indicates a higher initial accuracy."},
    {"LMDSpinEdit8", "LMDLabel17", "TG Convergence", {540, 226}, {704, 226, 84, 26}, kGunner, ""},
    {"LMDSpinEdit6",
     "LMDLabel11",
     "TG Noise",
     {611, 266},
     {704, 266, 84, 26},
     kGunner,
     "Jitter in the tail gunners aim. Lower value is less spray."},
    {"LMDSpinEdit9",
     "LMDLabel18",
     "Panic Chance",
     {568, 322},
     {704, 322, 84, 26},
     {100, 5000, 10, 100, 100},
     "This is a X in 100,000 chance that the pilot will panic and freeze when shot at. Not sure this one works in "
     "game."},
    {"LMDSpinEdit10",
     "LMDLabel19",
     "Panic Time",
     {592, 362},
     {704, 362, 84, 26},
     {100, 1500, 10, 100, 100},
     "This is  X/100 seconds of time that the pilot will panic and freeze. Not sure this one works in game."},
    {"LMDSpinEdit11",
     "LMDLabel20",
     "Bullet Mass\nFactor",
     {584, 402},
     {704, 410, 84, 26},
     {1, 250, 1, 5, 100},
     "Sets the effective mass of the bullet for damage calculations. Higher means more impact energy. Lower for a "
     "more historical feel."},
};

const TLabelledList kLists[] = {
    {"LMDComboBox2",
     "LMDLabel23",
     "Flight Model",
     {240, 506},
     {376, 504, 137, 26},
     {"Authentic", "Intermediate", "Easy"},
     "This gives you the ability to set the flight model. If Authentic is too much try reducing this setting."},
    {"LMDComboBox1",
     "LMDLabel22",
     "Force Feedback",
     {240, 546},
     {408, 544, 113, 26},
     {"None", "Microsoft", "CH"},
     "Choose the Force Feedback mode that best reflects your hardware. This feature was added without testing and "
     "may not work. So let me know."},
};

// Written after the nine keys of the controls on every save.
constexpr double kTakeoffInterval = 0.3;
const struct {
    const char* key;
    std::int32_t value;
} kFixedKeys[] = {{"prefsExpHard", 3000}, {"prefsExpEasy", 2000}, {"prefsGHard", 3000}, {"prefsGEasy", 2000}};

} // namespace

Tfgameplay::Tfgameplay(const TPageContext& context, QWidget* parent)
    : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fgameplay"));
    MakeControls();
    MakeFieldTables();
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize());
}

void Tfgameplay::MakeControls()
{
    new TBackgroundPicture(TPicture::Gameplay, this);
    MakeLabel(this, "LMDLabel1", QStringLiteral("Gameplay Settings"), {288, 0}, 27);

    for (const TSwitchRow& row : kSwitches) {
        const QString label = QString::fromLatin1(row.label);
        MakeLabel(this, row.labelName, label, row.labelPlace);
        MakeCheckBox(this, row.box, QRect(row.boxPlace, QSize(23, 22)), 20, label, QString::fromLatin1(row.hint));
    }
    for (const TSpinRow& row : kSpins) {
        const QString label = QString::fromLatin1(row.label);
        MakeLabel(this, row.labelName, label, row.labelPlace);
        MakeSpinEdit(this, row.spin, row.place, row.setup, OneLine(label), QString::fromLatin1(row.hint));
    }
    // Typing allowed; with no item selected they show their first item's text.
    for (const TLabelledList& row : kLists)
        MakeLabelledList(this, row, true)->SetDesignText(row.items.front());

    auto* save = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save Gameplay Settings."), kMaroon);
    connect(save, &QPushButton::clicked, this, [this] { Handle([this] { LMDButton1Click(); }); });
    auto* mapIcons =
        MakeButton(this, "LMDButton2", QStringLiteral("Map Icon Settings"), {8, 536, 201, 33}, TTextShadow::Sunken,
                   QStringLiteral("Click to set default Map Icon Settings for the briefing map."));
    connect(mapIcons, &QPushButton::clicked, this, [this] { Handle([this] { LMDButton2Click(); }); });

    // The tail-gunner labels lead to the gunner arcs; only "TG Convergence" shows it by its cursor.
    for (const char* name : {"LMDLabel11", "LMDLabel12", "LMDLabel17"})
        connect(Child<TLabel>(this, name), &TLabel::doubleClicked, this,
                [this] { Handle([this] { LMDLabel17DblClick(); }); });
    Child<TLabel>(this, "LMDLabel17")->setCursor(Qt::CrossCursor);
}

void Tfgameplay::MakeFieldTables()
{
    const auto box = [this](const char* name) { return Child<TCheckBox>(this, name); };
    const auto spin = [this](const char* name) { return Child<TSpinEdit>(this, name); };
    const auto list = [this](const char* name) { return Child<TComboBox>(this, name); };

    // Vulnerable, Limited Ammo and Limited Fuel are stored in the opposite sense of their boxes.
    m_fields = {
        {72, ListPosition(list("LMDComboBox1"))}, // Force Feedback
        {80, Constant(2)},
        {112, Switch(box("LMDCheckBox1"), TTicked::IfZero, kZeroOne)},    // Vulnerable
        {116, Switch(box("LMDCheckBox2"), TTicked::IfNotOne, kZeroOne)},  // Limited Ammo
        {120, Switch(box("LMDCheckBox3"), TTicked::IfNotOne, kZeroOne)},  // Limited Fuel
        {124, Switch(box("LMDCheckBox4"), TTicked::IfNonZero, kOneZero)}, // G Effects On
        {128, Switch(box("LMDCheckBox5"), TTicked::IfNonZero, kOneZero)}, // Collisions
        {132, Switch(box("LMDCheckBox6"), TTicked::IfOne, kOneZero)},     // Stalls
        {136, Switch(box("LMDCheckBox7"), TTicked::IfOne, kOneZero)},     // Sun Glare
        {140, Switch(box("LMDCheckBox8"), TTicked::IfOne, kOneZero)},     // Gun Jams
        {144, Switch(box("LMDCheckBox9"), TTicked::IfOne, kOneZero)},     // Torque Effects On
        {148, Integer(spin("LMDSpinEdit1"))},                             // Enemy AI%
        {152, Integer(spin("LMDSpinEdit2"))},                             // Score Mult%
        {228, ListPosition(list("LMDComboBox2"))},                        // Flight Model
    };

    // rb2sim.ini, section "baron", read and written in this order.
    m_iniFields = {
        {"groundgunnernoise", 800, spin("LMDSpinEdit3")},
        {"groundgunnerbase", 25, spin("LMDSpinEdit4")},
        {"groundgunnerconvergence", 1020, spin("LMDSpinEdit5")},
        {"tailgunnernoise", 250, spin("LMDSpinEdit6")},
        {"tailgunnerbase", 10, spin("LMDSpinEdit7")},
        {"tailgunnerconvergence", 1350, spin("LMDSpinEdit8")},
        {"prefspanicchance", 150, spin("LMDSpinEdit9")},
        {"prefspanictime", 150, spin("LMDSpinEdit10")},
        {"bulletmassfactor", 1, spin("LMDSpinEdit11")},
    };
}

void Tfgameplay::FormResize()
{
    FitLabelsToText(this);
}

void Tfgameplay::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    LoadFields(prefs, m_fields, {112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 72, 228});
    prefs.Close();

    const TSimIniFile ini(m_context.install->GameFolder);
    LoadIniFields(ini, m_iniFields);
}

void Tfgameplay::LMDButton1Click()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    SaveFields(prefs, m_fields, {80, 228, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 72});
    prefs.Close();

    TSimIniFile ini(m_context.install->GameFolder);
    SaveIniFields(ini, m_iniFields);
    ini.WriteFloat("takeoffinterval", kTakeoffInterval);
    for (const auto& fixed : kFixedKeys)
        ini.WriteInt(fixed.key, fixed.value);
}

void Tfgameplay::LMDButton2Click()
{
    // Unsaved changes stay on this page; nothing is saved or loaded here.
    if (m_context.mapIconWindow)
        m_context.mapIconWindow->Open();
}

void Tfgameplay::LMDLabel17DblClick()
{
    if (m_context.gunnerArcWindow)
        m_context.gunnerArcWindow->Open();
}

} // namespace roder
