/*
 * Builds the gameplay page from a single table whose rows tie controls to two stores, the
 * preferences fields and the keys of rb2sim.ini. MakeControls creates the table, which in turn
 * creates the controls and sets the member pointers, and then adds the two buttons and the label
 * connections that depend on them. FormShow fills the controls from the install, and the save
 * button sends the whole table back, both stores in one click. The other button and the
 * tail-gunner labels touch no settings: they open separate windows supplied by the context, if
 * there are any.
 */
#include "pages/Tfgameplay.h"

#include "gamefiles/IniKeys.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// Check boxes are 23 x 22, most spin edits 84 x 26.
QRect BoxAt(int x, int y)
{
    return {x, y, 23, 22};
}
// Sized for the right-hand column, where 704 + 84 = 788 stays inside the 800-wide page. The two
// percentage edits pass their own narrower rectangles instead: the one at x 141 is 68 wide and
// ends at 209, short of the lists' labels at 240.
QRect SpinAt(int x, int y)
{
    return {x, y, 84, 26};
}

// Given to Enemy AI% and Score Mult% only, so neither can be set to 0, while values above 100 are
// allowed on purpose, as their hints explain. The rb2sim.ini edits name no range and take the
// default of the spin options. From 100, one arrow step on a percentage gives 101 and one page
// step 110.
constexpr TSpinRange kPercentRange{1, 512};

} // namespace

// The context is copied into m_context before MakeControls runs, which reads the pictures from it.
// The services pointer is dereferenced for the base class and must not be null. Reading order and
// layout come last because they work on controls that must already exist.
Tfgameplay::Tfgameplay(const TPageContext& context, QWidget* parent)
    : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fgameplay"));
    MakeControls();
    // Three columns: switches and percentages, the two lists, the gunner values.
    SetReadingOrder(this, {{0, 0, 230, 600}, {230, 0, 330, 600}, {560, 0, 240, 600}});
    // The host size is optional; without one the layout receives an invalid QSize, not a size of
    // zero.
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize(), context.Captions());
}

void Tfgameplay::MakeControls()
{
    // The result of new is not kept: the page is passed as parent and so owns the picture. It is
    // created first so that the later siblings are stacked above it.
    new TBackgroundPicture(TPicture::Gameplay, m_context.Pictures(), this);
    MakeLabel(this, "LMDLabel1", QStringLiteral("Gameplay Settings"), {288, 0}, 27);

    // The preferences fields in the order of the load (80 and the flight model are saved first),
    // then the keys of rb2sim.ini in theirs. Every spin edit holds 100 at design. Vulnerable,
    // Limited Ammo and Limited Fuel are stored in the opposite sense of their boxes.
    const QStringList flightModels{"Authentic", "Intermediate", "Easy"};
    // Both lists are stored by position, not by text, so reordering or inserting items changes the
    // meaning of values already saved. With "Easy" moved to the front of the flight models, an
    // install saved as Authentic would load as Easy.
    const QStringList forceFeedback{"None", "Microsoft", "CH"};
    // Moving a row changes when its field is loaded; only the kSavedFirst mark takes 80 and 228
    // out of that order on save. The tick rules part ways on values other than 0 and 1: a stored 2
    // ticks Limited Ammo (IfNotOne) and G Effects On (IfNonZero) but leaves Vulnerable (IfZero)
    // and Stalls (IfOne) clear. The StoredOnly row has no control and only carries the constant 2
    // for field 80.
    const TSetting rows[] = {
        {"LMDCheckBox1", Box(&LMDCheckBox1), Label("LMDLabel10", "Vulnerable", {8, 58}), BoxAt(120, 60),
         PrefsSwitch(112, TTicked::IfZero, kZeroOne), "Your plane can be damaged."},
        {"LMDCheckBox2", Box(&LMDCheckBox2), Label("LMDLabel13", "Limited Ammo", {8, 102}), BoxAt(160, 104),
         PrefsSwitch(116, TTicked::IfNotOne, kZeroOne), "Your plane carries a historical amount of ammo."},
        {"LMDCheckBox3", Box(&LMDCheckBox3), Label("LMDLabel14", "Limited Fuel", {8, 146}), BoxAt(136, 148),
         PrefsSwitch(120, TTicked::IfNotOne, kZeroOne), "Your plane carries a historical amount of fuel."},
        {"LMDCheckBox4", Box(&LMDCheckBox4), Label("LMDLabel15", "G Effects On", {8, 190}), BoxAt(136, 191),
         PrefsSwitch(124, TTicked::IfNonZero, kOneZero), "Gravity effects your aircraft and can cause damage."},
        {"LMDCheckBox5", Box(&LMDCheckBox5), Label("LMDLabel16", "Collisions", {8, 234}), BoxAt(112, 235),
         PrefsSwitch(128, TTicked::IfNonZero, kOneZero), "Your plane can be damaged by striking other objects."},
        {"LMDCheckBox6", Box(&LMDCheckBox6), Label("LMDLabel2", "Stalls", {8, 278}), BoxAt(72, 279),
         PrefsSwitch(132, TTicked::IfOne, kOneZero), "Aircraft can stall under certain flight conditions."},
        {"LMDCheckBox7", Box(&LMDCheckBox7), Label("LMDLabel3", "Sun Glare", {8, 322}), BoxAt(112, 323),
         PrefsSwitch(136, TTicked::IfOne, kOneZero),
         "You can be \"blinded\" by the suns glare. Off will improve frame rate on most video cards."},
        {"LMDCheckBox8", Box(&LMDCheckBox8), Label("LMDLabel4", "Gun Jams", {8, 366}), BoxAt(112, 367),
         PrefsSwitch(140, TTicked::IfOne, kOneZero), "Your guns can overheat and jam. Clear by hitting the \"U\" key."},
        {"LMDCheckBox9", Box(&LMDCheckBox9), Label("LMDLabel21", "Torque Effects On", {8, 410}), BoxAt(184, 410),
         PrefsSwitch(144, TTicked::IfOne, kOneZero),
         "Rotory engined aircraft will respond with gyroscopic behavior when flown."},
        {"LMDSpinEdit1", Spin(&LMDSpinEdit1, {.range = kPercentRange, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel5", "Enemy AI%", {8, 454}), QRect(125, 454, 76, 26), PrefsValue(148),
         "This setting and Score Mult can be adjusted to improve the aggressiveness of the AI "
         "by setting greater then 100. The downside is an inflation effect on mission scores."},
        {"LMDSpinEdit2", Spin(&LMDSpinEdit2, {.range = kPercentRange, .arrowStep = 1, .pageStep = 10, .value = 100}),
         Label("LMDLabel6", "Score Mult%", {8, 498}), QRect(141, 498, 68, 26), PrefsValue(152),
         "This setting and Enemy AI can be adjusted to improve the aggressiveness of the AI "
         "by setting greater then 100. The downside is an inflation effect on mission scores."},
        // Typing allowed; with no item selected they show their first item's text.
        {"LMDComboBox1", List(&LMDComboBox1, forceFeedback, true, forceFeedback.front()),
         Label("LMDLabel22", "Force Feedback", {240, 546}), QRect(408, 544, 113, 26), PrefsPosition(72),
         "Choose the Force Feedback mode that best reflects your hardware. This feature "
         "was added without testing and may not work. So let me know."},
        StoredOnly(PrefsConstant(80, 2, kSavedFirst)),
        {"LMDComboBox2", List(&LMDComboBox2, flightModels, true, flightModels.front()),
         Label("LMDLabel23", "Flight Model", {240, 506}), QRect(376, 504, 137, 26), PrefsPosition(228, kSavedFirst),
         "This gives you the ability to set the flight model. If Authentic is too much try reducing this setting."},
        {"LMDSpinEdit3", Spin(&LMDSpinEdit3, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel7", "GG Noise", {608, 138}), SpinAt(704, 138), Ini(simini::kGroundGunnerNoise),
         "Jitter in the ground gunners aim. Lower value is less spray."},
        {"LMDSpinEdit4", Spin(&LMDSpinEdit4, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel8", "GG Base", {616, 58}), SpinAt(704, 58), Ini(simini::kGroundGunnerBase),
         "Initial aim for the ground gunner. Lower number indicates a higher initial accuracy."},
        {"LMDSpinEdit5", Spin(&LMDSpinEdit5, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel9", "GG Convergence", {537, 98}), SpinAt(704, 98), Ini(simini::kGroundGunnerConvergence),
         "How quickly the ground gunner homes in on the target. Lower is faster."},
        // The tail-gunner labels lead to the gunner arcs.
        {"LMDSpinEdit6", Spin(&LMDSpinEdit6, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel11", "TG Noise", {611, 266}, &LMDLabel11), SpinAt(704, 266), Ini(simini::kTailGunnerNoise),
         "Jitter in the tail gunners aim. Lower value is less spray."},
        {"LMDSpinEdit7", Spin(&LMDSpinEdit7, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel12", "TG Base", {619, 186}, &LMDLabel12), SpinAt(704, 186), Ini(simini::kTailGunnerBase),
         "Initial aim for the tail gunner. Lower number indicates a higher initial accuracy."},
        {"LMDSpinEdit8", Spin(&LMDSpinEdit8, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel17", "TG Convergence", {540, 226}, &LMDLabel17), SpinAt(704, 226),
         Ini(simini::kTailGunnerConvergence), ""},
        {"LMDSpinEdit9", Spin(&LMDSpinEdit9, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel18", "Panic Chance", {568, 322}), SpinAt(704, 322), Ini(simini::kPanicChance),
         "This is a X in 100,000 chance that the pilot will panic and freeze when shot at. "
         "Not sure this one works in game."},
        {"LMDSpinEdit10", Spin(&LMDSpinEdit10, {.arrowStep = 10, .pageStep = 100, .value = 100}),
         Label("LMDLabel19", "Panic Time", {592, 362}), SpinAt(704, 362), Ini(simini::kPanicTime),
         "This is  X/100 seconds of time that the pilot will panic and freeze. Not sure this one works in game."},
        {"LMDSpinEdit11", Spin(&LMDSpinEdit11, {.arrowStep = 1, .pageStep = 5, .value = 100}),
         Label("LMDLabel20", "Bullet Mass\nFactor", {584, 402}), SpinAt(704, 410), Ini(simini::kBulletMassFactor),
         "Sets the effective mass of the bullet for damage calculations. Higher means more "
         "impact energy. Lower for a more historical feel."},
    };
    // SimIni() is passed because the later rows name keys of rb2sim.ini; a table of preferences
    // fields alone, as on the sound page, goes without it. This step also sets LMDLabel11,
    // LMDLabel12 and LMDLabel17, whose addresses three rows pass along with their label texts. The
    // connections and the cursor below use those pointers, so they must stay after it.
    m_settings = TSettingTable(this, rows, SimIni());

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 153, 49},
                            TTextShadow::Raised, QStringLiteral("Press to save Gameplay Settings."), kMaroon);
    // The buttons are made outside the table since they hold no stored value, so loading and
    // saving pass them by.
    Connect(LMDButton1, &TButton::clicked, &Tfgameplay::LMDButton1Click);
    LMDButton2 =
        MakeButton(this, "LMDButton2", QStringLiteral("Map Icon Settings"), {8, 536, 201, 33}, TTextShadow::Sunken,
                   QStringLiteral("Click to set default Map Icon Settings for the briefing map."));
    Connect(LMDButton2, &TButton::clicked, &Tfgameplay::LMDButton2Click);

    // Only "TG Convergence" shows by its cursor that the tail-gunner labels lead somewhere.
    for (TLabel* tailGunner : {LMDLabel11, LMDLabel12, LMDLabel17})
        Connect(tailGunner, &TLabel::doubleClicked, &Tfgameplay::LMDLabel17DblClick);
    // Only the look differs: a double-click on the other two labels reaches the same handler.
    LMDLabel17->setCursor(Qt::CrossCursor);
}

// Fits the labels to their text again whenever the page is resized.
void Tfgameplay::FormResize()
{
    FitLabelsToText(this);
}

// Until this runs the spin edits hold their design value of 100 and the two lists show their first
// item's text with nothing selected, so the controls say nothing about the install before the
// load.
void Tfgameplay::FormShow()
{
    m_settings.Load(*m_context.install);
}

// Writes the whole table, not just what was edited. Field 80 receives its constant 2 whatever the
// controls hold.
void Tfgameplay::LMDButton1Click()
{
    m_settings.Save(*m_context.install);
}

void Tfgameplay::LMDButton2Click()
{
    // Unsaved changes stay on this page; nothing is saved or loaded here.
    if (m_context.mapIconWindow)
        m_context.mapIconWindow->Open();
}

// Shared by the three tail-gunner labels, although it is named after one of them. With no gunner
// arc window in the context the double-click does nothing, and edits on this page are neither
// saved nor reloaded.
void Tfgameplay::LMDLabel17DblClick()
{
    if (m_context.gunnerArcWindow)
        m_context.gunnerArcWindow->Open();
}

} // namespace roder
