#include "pages/Tfgameplay.h"

#include "gamefiles/IniKeys.h"
#include "gamefiles/TSimIniFile.h"
#include "pages/PageControls.h"
#include "widgets/Artwork.h"
#include "widgets/TBackgroundPicture.h"
#include "widgets/TButton.h"
#include "widgets/TCheckBox.h"
#include "widgets/TComboBox.h"
#include "widgets/TLabel.h"
#include "widgets/TReadingOrder.h"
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
    {"LMDCheckBox1", "LMDLabel10", "Vulnerable", QPoint(8, 58), QPoint(120, 60), "Your plane can be damaged."},
    {"LMDCheckBox2", "LMDLabel13", "Limited Ammo", QPoint(8, 102), QPoint(160, 104),
     "Your plane carries a historical amount of ammo."},
    {"LMDCheckBox3", "LMDLabel14", "Limited Fuel", QPoint(8, 146), QPoint(136, 148),
     "Your plane carries a historical amount of fuel."},
    {"LMDCheckBox4", "LMDLabel15", "G Effects On", QPoint(8, 190), QPoint(136, 191),
     "Gravity effects your aircraft and can cause damage."},
    {"LMDCheckBox5", "LMDLabel16", "Collisions", QPoint(8, 234), QPoint(112, 235),
     "Your plane can be damaged by striking other objects."},
    {"LMDCheckBox6", "LMDLabel2", "Stalls", QPoint(8, 278), QPoint(72, 279),
     "Aircraft can stall under certain flight conditions."},
    {"LMDCheckBox7", "LMDLabel3", "Sun Glare", QPoint(8, 322), QPoint(112, 323),
     "You can be \"blinded\" by the suns glare. Off will improve frame rate on most video cards."},
    {"LMDCheckBox8", "LMDLabel4", "Gun Jams", QPoint(8, 366), QPoint(112, 367),
     "Your guns can overheat and jam. Clear by hitting the \"U\" key."},
    {"LMDCheckBox9", "LMDLabel21", "Torque Effects On", QPoint(8, 410), QPoint(184, 410),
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

// Every spin edit holds 100 at design; those of rb2sim.ini take their key's range.
constexpr TSpinSetup kPercent{1, 512, 1, 10, 100};
constexpr TSpinSetup Setup(const TIniKey& key, int arrowStep = 10, int pageStep = 100)
{
    return SpinSetup(key, arrowStep, pageStep, 100);
}
// Most spin edits are 84 x 26.
QRect SpinAt(int x, int y)
{
    return {x, y, 84, 26};
}

const char* const kEnemyAiHint = "This setting and Score Mult can be adjusted to improve the aggressiveness of the AI "
                                 "by setting greater then 100. The downside is an inflation effect on mission scores.";
const char* const kScoreMultHint =
    "This setting and Enemy AI can be adjusted to improve the aggressiveness of the AI "
    "by setting greater then 100. The downside is an inflation effect on mission scores.";
const char* const kPanicChanceHint = "This is a X in 100,000 chance that the pilot will panic and freeze when shot at. "
                                     "Not sure this one works in game.";
const char* const kBulletMassHint = "Sets the effective mass of the bullet for damage calculations. Higher means more "
                                    "impact energy. Lower for a more historical feel.";

const TSpinRow kSpins[] = {
    {"LMDSpinEdit1", "LMDLabel5", "Enemy AI%", QPoint(8, 454), QRect(125, 454, 76, 26), kPercent, kEnemyAiHint},
    {"LMDSpinEdit2", "LMDLabel6", "Score Mult%", QPoint(8, 498), QRect(141, 498, 68, 26), kPercent, kScoreMultHint},
    {"LMDSpinEdit4", "LMDLabel8", "GG Base", QPoint(616, 58), SpinAt(704, 58), Setup(simini::kGroundGunnerBase),
     "Initial aim for the ground gunner. Lower number indicates a higher initial accuracy."},
    {"LMDSpinEdit5", "LMDLabel9", "GG Convergence", QPoint(537, 98), SpinAt(704, 98),
     Setup(simini::kGroundGunnerConvergence), "How quickly the ground gunner homes in on the target. Lower is faster."},
    {"LMDSpinEdit3", "LMDLabel7", "GG Noise", QPoint(608, 138), SpinAt(704, 138), Setup(simini::kGroundGunnerNoise),
     "Jitter in the ground gunners aim. Lower value is less spray."},
    {"LMDSpinEdit7", "LMDLabel12", "TG Base", QPoint(619, 186), SpinAt(704, 186), Setup(simini::kTailGunnerBase),
     "Initial aim for the tail gunner. Lower number indicates a higher initial accuracy."},
    {"LMDSpinEdit8", "LMDLabel17", "TG Convergence", QPoint(540, 226), SpinAt(704, 226),
     Setup(simini::kTailGunnerConvergence), ""},
    {"LMDSpinEdit6", "LMDLabel11", "TG Noise", QPoint(611, 266), SpinAt(704, 266), Setup(simini::kTailGunnerNoise),
     "Jitter in the tail gunners aim. Lower value is less spray."},
    {"LMDSpinEdit9", "LMDLabel18", "Panic Chance", QPoint(568, 322), SpinAt(704, 322), Setup(simini::kPanicChance),
     kPanicChanceHint},
    {"LMDSpinEdit10", "LMDLabel19", "Panic Time", QPoint(592, 362), SpinAt(704, 362), Setup(simini::kPanicTime),
     "This is  X/100 seconds of time that the pilot will panic and freeze. Not sure this one works in game."},
    {"LMDSpinEdit11", "LMDLabel20", "Bullet Mass\nFactor", QPoint(584, 402), SpinAt(704, 410),
     Setup(simini::kBulletMassFactor, 1, 5), kBulletMassHint},
};

const char* const kFlightModelHint =
    "This gives you the ability to set the flight model. If Authentic is too much try reducing this setting.";
const char* const kForceFeedbackHint = "Choose the Force Feedback mode that best reflects your hardware. This feature "
                                       "was added without testing and may not work. So let me know.";

const TLabelledList kLists[] = {
    {"LMDComboBox2", "LMDLabel23", "Flight Model", QPoint(240, 506), QRect(376, 504, 137, 26),
     QStringList{"Authentic", "Intermediate", "Easy"}, kFlightModelHint},
    {"LMDComboBox1", "LMDLabel22", "Force Feedback", QPoint(240, 546), QRect(408, 544, 113, 26),
     QStringList{"None", "Microsoft", "CH"}, kForceFeedbackHint},
};

} // namespace

Tfgameplay::Tfgameplay(const TPageContext& context, QWidget* parent)
    : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fgameplay"));
    MakeControls();
    MakeFieldTables();
    // Three columns: switches and percentages, the two lists, the gunner values.
    SetReadingOrder(this, {{0, 0, 230, 600}, {230, 0, 330, 600}, {560, 0, 240, 600}});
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

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save Gameplay Settings."), kMaroon);
    Connect(LMDButton1, &TButton::clicked, &Tfgameplay::LMDButton1Click);
    LMDButton2 =
        MakeButton(this, "LMDButton2", QStringLiteral("Map Icon Settings"), {8, 536, 201, 33}, TTextShadow::Sunken,
                   QStringLiteral("Click to set default Map Icon Settings for the briefing map."));
    Connect(LMDButton2, &TButton::clicked, &Tfgameplay::LMDButton2Click);

    // The tail-gunner labels lead to the gunner arcs; only "TG Convergence" shows it by its cursor.
    LMDLabel11 = Child<TLabel>(this, "LMDLabel11");
    LMDLabel12 = Child<TLabel>(this, "LMDLabel12");
    LMDLabel17 = Child<TLabel>(this, "LMDLabel17");
    for (TLabel* tailGunner : {LMDLabel11, LMDLabel12, LMDLabel17})
        Connect(tailGunner, &TLabel::doubleClicked, &Tfgameplay::LMDLabel17DblClick);
    LMDLabel17->setCursor(Qt::CrossCursor);
}

void Tfgameplay::MakeFieldTables()
{
    const auto box = [this](const char* name) { return Child<TCheckBox>(this, name); };
    const auto spin = [this](const char* name) { return Child<TSpinEdit>(this, name); };
    const auto list = [this](const char* name) { return Child<TComboBox>(this, name); };

    // Loaded in this order; saved with 80 and the flight model first.
    // Vulnerable, Limited Ammo and Limited Fuel are stored in the opposite sense of their boxes.
    m_fields = {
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
        {72, ListPosition(list("LMDComboBox1"))},                         // Force Feedback
        {80, Constant(2), kSavedFirst},
        {228, ListPosition(list("LMDComboBox2")), kSavedFirst}, // Flight Model
    };

    m_iniFields = {simini::kKeys,
                   {
                       {&simini::kGroundGunnerNoise, spin("LMDSpinEdit3")},
                       {&simini::kGroundGunnerBase, spin("LMDSpinEdit4")},
                       {&simini::kGroundGunnerConvergence, spin("LMDSpinEdit5")},
                       {&simini::kTailGunnerNoise, spin("LMDSpinEdit6")},
                       {&simini::kTailGunnerBase, spin("LMDSpinEdit7")},
                       {&simini::kTailGunnerConvergence, spin("LMDSpinEdit8")},
                       {&simini::kPanicChance, spin("LMDSpinEdit9")},
                       {&simini::kPanicTime, spin("LMDSpinEdit10")},
                       {&simini::kBulletMassFactor, spin("LMDSpinEdit11")},
                   }};
}

void Tfgameplay::FormResize()
{
    FitLabelsToText(this);
}

void Tfgameplay::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    LoadFields(prefs, m_fields);
    prefs.Close();

    m_iniFields.Load(TSimIniFile(m_context.install->GameFolder));
}

void Tfgameplay::LMDButton1Click()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    SaveFields(prefs, m_fields);
    prefs.Close();

    // The keys without a control go back to their defaults.
    TSimIniFile ini(m_context.install->GameFolder);
    m_iniFields.Save(ini);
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
