#include "pages/Tfgameplay.h"

#include "gamefiles/IniKeys.h"
#include "gamefiles/TSimIniFile.h"
#include "widgets/forms/PageControls.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TReadingOrder.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder {

namespace {

struct TSwitchRow {
    TCheckBox* Tfgameplay::*member;
    const char* box;
    const char* labelName;
    const char* label;
    QPoint labelPlace;
    QPoint boxPlace;
    const char* hint;
};

struct TSpinRow {
    TSpinEdit* Tfgameplay::*member;
    const char* spin;
    const char* labelName;
    const char* label;
    QPoint labelPlace;
    QRect place;
    TSpinSetup setup;
    const char* hint;
    TLabel* Tfgameplay::*labelMember = nullptr; // the tail-gunner labels, which open the gunner arcs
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

const char* const kFlightModelHint =
    "This gives you the ability to set the flight model. If Authentic is too much try reducing this setting.";
const char* const kForceFeedbackHint = "Choose the Force Feedback mode that best reflects your hardware. This feature "
                                       "was added without testing and may not work. So let me know.";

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
    const TSwitchRow kSwitches[] = {
        {&Tfgameplay::LMDCheckBox1, "LMDCheckBox1", "LMDLabel10", "Vulnerable", QPoint(8, 58), QPoint(120, 60),
         "Your plane can be damaged."},
        {&Tfgameplay::LMDCheckBox2, "LMDCheckBox2", "LMDLabel13", "Limited Ammo", QPoint(8, 102), QPoint(160, 104),
         "Your plane carries a historical amount of ammo."},
        {&Tfgameplay::LMDCheckBox3, "LMDCheckBox3", "LMDLabel14", "Limited Fuel", QPoint(8, 146), QPoint(136, 148),
         "Your plane carries a historical amount of fuel."},
        {&Tfgameplay::LMDCheckBox4, "LMDCheckBox4", "LMDLabel15", "G Effects On", QPoint(8, 190), QPoint(136, 191),
         "Gravity effects your aircraft and can cause damage."},
        {&Tfgameplay::LMDCheckBox5, "LMDCheckBox5", "LMDLabel16", "Collisions", QPoint(8, 234), QPoint(112, 235),
         "Your plane can be damaged by striking other objects."},
        {&Tfgameplay::LMDCheckBox6, "LMDCheckBox6", "LMDLabel2", "Stalls", QPoint(8, 278), QPoint(72, 279),
         "Aircraft can stall under certain flight conditions."},
        {&Tfgameplay::LMDCheckBox7, "LMDCheckBox7", "LMDLabel3", "Sun Glare", QPoint(8, 322), QPoint(112, 323),
         "You can be \"blinded\" by the suns glare. Off will improve frame rate on most video cards."},
        {&Tfgameplay::LMDCheckBox8, "LMDCheckBox8", "LMDLabel4", "Gun Jams", QPoint(8, 366), QPoint(112, 367),
         "Your guns can overheat and jam. Clear by hitting the \"U\" key."},
        {&Tfgameplay::LMDCheckBox9, "LMDCheckBox9", "LMDLabel21", "Torque Effects On", QPoint(8, 410), QPoint(184, 410),
         "Rotory engined aircraft will respond with gyroscopic behavior when flown."},
    };
    const TSpinRow kSpins[] = {
        {&Tfgameplay::LMDSpinEdit1, "LMDSpinEdit1", "LMDLabel5", "Enemy AI%", QPoint(8, 454), QRect(125, 454, 76, 26),
         kPercent, kEnemyAiHint},
        {&Tfgameplay::LMDSpinEdit2, "LMDSpinEdit2", "LMDLabel6", "Score Mult%", QPoint(8, 498), QRect(141, 498, 68, 26),
         kPercent, kScoreMultHint},
        {&Tfgameplay::LMDSpinEdit4, "LMDSpinEdit4", "LMDLabel8", "GG Base", QPoint(616, 58), SpinAt(704, 58),
         Setup(simini::kGroundGunnerBase),
         "Initial aim for the ground gunner. Lower number indicates a higher initial accuracy."},
        {&Tfgameplay::LMDSpinEdit5, "LMDSpinEdit5", "LMDLabel9", "GG Convergence", QPoint(537, 98), SpinAt(704, 98),
         Setup(simini::kGroundGunnerConvergence),
         "How quickly the ground gunner homes in on the target. Lower is faster."},
        {&Tfgameplay::LMDSpinEdit3, "LMDSpinEdit3", "LMDLabel7", "GG Noise", QPoint(608, 138), SpinAt(704, 138),
         Setup(simini::kGroundGunnerNoise), "Jitter in the ground gunners aim. Lower value is less spray."},
        {&Tfgameplay::LMDSpinEdit7, "LMDSpinEdit7", "LMDLabel12", "TG Base", QPoint(619, 186), SpinAt(704, 186),
         Setup(simini::kTailGunnerBase),
         "Initial aim for the tail gunner. Lower number indicates a higher initial accuracy.", &Tfgameplay::LMDLabel12},
        {&Tfgameplay::LMDSpinEdit8, "LMDSpinEdit8", "LMDLabel17", "TG Convergence", QPoint(540, 226), SpinAt(704, 226),
         Setup(simini::kTailGunnerConvergence), "", &Tfgameplay::LMDLabel17},
        {&Tfgameplay::LMDSpinEdit6, "LMDSpinEdit6", "LMDLabel11", "TG Noise", QPoint(611, 266), SpinAt(704, 266),
         Setup(simini::kTailGunnerNoise), "Jitter in the tail gunners aim. Lower value is less spray.",
         &Tfgameplay::LMDLabel11},
        {&Tfgameplay::LMDSpinEdit9, "LMDSpinEdit9", "LMDLabel18", "Panic Chance", QPoint(568, 322), SpinAt(704, 322),
         Setup(simini::kPanicChance), kPanicChanceHint},
        {&Tfgameplay::LMDSpinEdit10, "LMDSpinEdit10", "LMDLabel19", "Panic Time", QPoint(592, 362), SpinAt(704, 362),
         Setup(simini::kPanicTime),
         "This is  X/100 seconds of time that the pilot will panic and freeze. Not sure this one works in game."},
        {&Tfgameplay::LMDSpinEdit11, "LMDSpinEdit11", "LMDLabel20", "Bullet Mass\nFactor", QPoint(584, 402),
         SpinAt(704, 410), Setup(simini::kBulletMassFactor, 1, 5), kBulletMassHint},
    };
    struct TListRow {
        TComboBox* Tfgameplay::*member;
        TLabelledList row;
    };
    const TListRow kLists[] = {
        {&Tfgameplay::LMDComboBox2,
         {"LMDComboBox2", "LMDLabel23", "Flight Model", QPoint(240, 506), QRect(376, 504, 137, 26),
          QStringList{"Authentic", "Intermediate", "Easy"}, kFlightModelHint}},
        {&Tfgameplay::LMDComboBox1,
         {"LMDComboBox1", "LMDLabel22", "Force Feedback", QPoint(240, 546), QRect(408, 544, 113, 26),
          QStringList{"None", "Microsoft", "CH"}, kForceFeedbackHint}},
    };

    new TBackgroundPicture(TPicture::Gameplay, this);
    MakeLabel(this, "LMDLabel1", QStringLiteral("Gameplay Settings"), {288, 0}, 27);

    for (const TSwitchRow& row : kSwitches) {
        const QString label = QString::fromLatin1(row.label);
        MakeLabel(this, row.labelName, label, row.labelPlace);
        this->*row.member =
            MakeCheckBox(this, row.box, QRect(row.boxPlace, QSize(23, 22)), 20, label, QString::fromLatin1(row.hint));
    }
    for (const TSpinRow& row : kSpins) {
        const QString label = QString::fromLatin1(row.label);
        TLabel* shown = MakeLabel(this, row.labelName, label, row.labelPlace);
        if (row.labelMember)
            this->*row.labelMember = shown;
        this->*row.member =
            MakeSpinEdit(this, row.spin, row.place, row.setup, OneLine(label), QString::fromLatin1(row.hint));
    }
    // Typing allowed; with no item selected they show their first item's text.
    for (const TListRow& list : kLists) {
        this->*list.member = MakeLabelledList(this, list.row, true);
        (this->*list.member)->SetDesignText(list.row.items.front());
    }

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save Gameplay Settings."), kMaroon);
    Connect(LMDButton1, &TButton::clicked, &Tfgameplay::LMDButton1Click);
    LMDButton2 =
        MakeButton(this, "LMDButton2", QStringLiteral("Map Icon Settings"), {8, 536, 201, 33}, TTextShadow::Sunken,
                   QStringLiteral("Click to set default Map Icon Settings for the briefing map."));
    Connect(LMDButton2, &TButton::clicked, &Tfgameplay::LMDButton2Click);

    // The tail-gunner labels lead to the gunner arcs; only "TG Convergence" shows it by its cursor.
    for (TLabel* tailGunner : {LMDLabel11, LMDLabel12, LMDLabel17})
        Connect(tailGunner, &TLabel::doubleClicked, &Tfgameplay::LMDLabel17DblClick);
    LMDLabel17->setCursor(Qt::CrossCursor);
}

void Tfgameplay::MakeFieldTables()
{
    // Loaded in this order; saved with 80 and the flight model first.
    // Vulnerable, Limited Ammo and Limited Fuel are stored in the opposite sense of their boxes.
    m_fields = {
        {112, Switch(LMDCheckBox1, TTicked::IfZero, kZeroOne)},    // Vulnerable
        {116, Switch(LMDCheckBox2, TTicked::IfNotOne, kZeroOne)},  // Limited Ammo
        {120, Switch(LMDCheckBox3, TTicked::IfNotOne, kZeroOne)},  // Limited Fuel
        {124, Switch(LMDCheckBox4, TTicked::IfNonZero, kOneZero)}, // G Effects On
        {128, Switch(LMDCheckBox5, TTicked::IfNonZero, kOneZero)}, // Collisions
        {132, Switch(LMDCheckBox6, TTicked::IfOne, kOneZero)},     // Stalls
        {136, Switch(LMDCheckBox7, TTicked::IfOne, kOneZero)},     // Sun Glare
        {140, Switch(LMDCheckBox8, TTicked::IfOne, kOneZero)},     // Gun Jams
        {144, Switch(LMDCheckBox9, TTicked::IfOne, kOneZero)},     // Torque Effects On
        {148, Integer(LMDSpinEdit1)},                              // Enemy AI%
        {152, Integer(LMDSpinEdit2)},                              // Score Mult%
        {72, ListPosition(LMDComboBox1)},                          // Force Feedback
        {80, Constant(2), kSavedFirst},
        {228, ListPosition(LMDComboBox2), kSavedFirst}, // Flight Model
    };

    m_iniFields = {simini::kKeys,
                   {
                       {&simini::kGroundGunnerNoise, LMDSpinEdit3},
                       {&simini::kGroundGunnerBase, LMDSpinEdit4},
                       {&simini::kGroundGunnerConvergence, LMDSpinEdit5},
                       {&simini::kTailGunnerNoise, LMDSpinEdit6},
                       {&simini::kTailGunnerBase, LMDSpinEdit7},
                       {&simini::kTailGunnerConvergence, LMDSpinEdit8},
                       {&simini::kPanicChance, LMDSpinEdit9},
                       {&simini::kPanicTime, LMDSpinEdit10},
                       {&simini::kBulletMassFactor, LMDSpinEdit11},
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
