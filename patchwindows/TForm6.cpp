/*
 * Edits 11 single-precision values in the game's executable: one engaging range and ten gun
 * angles, grouped by rear, front and tunnel mount. The constructor ties each spin edit to a fixed
 * file offset through a setting row, and the setting table does the loading and saving. Showing
 * the window loads the values, one button saves what the edits hold, and the other puts in a fixed
 * set of values and saves them at once. Each of these three paths starts with the build check and
 * does nothing when it fails. No rule links the fields to each other.
 */
#include "patchwindows/TForm6.h"

#include <cstdint>

#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TFrame.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/forms/BuildGuard.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

// The hints are shared between mounts, so their wording must fit each one that uses them; this one
// serves all three.
const char* const MinElevationHint =
    "Lowest angle in degrees the gun can vertically elevate. 0 degrees being inline to fuselage.";
const char* const MaxElevationHint =
    "Highest angle in degrees gun can vertically elevate. 90 degrees being straight up.";
const char* const MaskAltitudeHint =
    "Elevation in degrees where the gun interferes with the rudder or nose of the aircraft (based on location).";

const char* const MinAzimuthHint =
    "Start of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft.";
const char* const MaxAzimuthHint =
    "End of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft.";
// The front mount has no field for the start of its arc, only for its end, so this hint has to
// tell the user where the arc begins.
const char* const FrontMaxAzimuthHint = "End of rotation arc. 0 degrees at the nose (default start of arc) and 180 "
                                        "degrees at the tail of the aircraft.";

// Loading clamps to these limits: a range of 3000 in the file is shown as 2500.
constexpr TFloatSpinDesign EngagingRange{.minimum = 500, .maximum = 2500, .step = 5, .largeStep = 25};
// One design for elevations and azimuths alike, wide enough for negative elevations and for arcs
// that end beyond the tail, such as the 200 degrees among the add-on's values.
constexpr TFloatSpinDesign Angle{.minimum = -180, .maximum = 360, .step = 1, .largeStep = 10};

// The range's label is its group head; an angle's label names its mount to assistive technology.
TRowLabel RangeLabel(const char* name, const char* head, QPoint place)
{
    return {.name = name, .text = QString::fromLatin1(head), .place = place, .fontPixels = 21};
}
TRowLabel AngleLabel(const char* name, const char* mount, const char* angle, QPoint place)
{
    // "Min Elevation" appears under all three mounts and is told apart on screen only by its
    // frame. The spoken name adds the mount, as in "Rear Mount Min Elevation".
    return {.name = name,
            .text = QString::fromLatin1(angle),
            .place = place,
            .accessibleName = QString::fromLatin1(mount) + QLatin1Char(' ') + QString::fromLatin1(angle)};
}

// The add-on's values, in row order.
const char* const AddOnValues[TForm6::FieldCount] = {"1250.0", "-20.0", "75.0",  "110.0", "200.0", "-15.0",
                                                     "-60.0",  "80.0",  "100.0", "-20.0", "-45.0"};

// One mount's frame and heading. The head text is used twice, as the visible label and as the
// frame's description.
struct TGroup {
    const char* head;
    const char* name;
    QPoint headAt;
    const char* frameName;
    QRect frame;
};
// In design pixels. The rear frame and the tunnel frame both end at y 449, and 7 pixels separate
// the front frame from the tunnel frame below it, so changing one height means adjusting its
// neighbours.
const std::array<TGroup, 3> Groups = {{
    {"Rear Mount", "LMDSimpleLabel2", {96, 112}, "RearMountFrame", {24, 104, 273, 345}},
    {"Front Mount", "LMDSimpleLabel3", {544, 112}, "FrontMountFrame", {472, 104, 273, 249}},
    {"Tunnel Mount", "LMDSimpleLabel4", {544, 368}, "TunnelMountFrame", {472, 360, 273, 89}},
}};

} // namespace

TForm6::TForm6(const TPageContext& context, QWidget* parent)
    : TTopLevelWindow(*context.services, TWindowBorder::Sizable, parent), m_context(context)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Yep. More Super Secret Stuff"));
    resize(kDesignSize);
    new TGradientFill(QColor(139, 205, 241), QColor(192, 192, 192), this, true);

    // Frames first, so they lie behind the labels and controls placed over them.
    for (const TGroup& group : Groups) {
        auto* frame = Place<TFrame>(this, group.frameName, group.frame, TBevel::Raised);
        Describe(frame, QString::fromLatin1(group.head));
    }
    auto* title = MakeLabel(this, "LMDLabel22", QStringLiteral("Gunner Arc Settings"), {280, 2}, 27);
    title->setGeometry(280, 2, 265, 36);
    title->setAlignment(Qt::AlignCenter);
    // A second pass over the groups, because a heading made in the first loop would come before
    // the frames of later groups.
    for (const TGroup& group : Groups)
        MakeLabel(this, group.name, QString::fromLatin1(group.head), group.headAt, 21);

    // Offsets ascending: the order of load and save. The 8 bytes after 1484492 and after
    // 1484516 belong to no field and are never touched. The range shows its minimum, 500, and
    // the angles 0 until the first load.
    const TSetting rows[] = {
        {"LMDExtSpinEdit1", FloatSpin(&m_spins[0], EngagingRange),
         RangeLabel("LMDSimpleLabel1", "Engaging Range", {256, 56}), QRect(448, 56, 97, 25), ExeFloat(1484472),
         "Range gunners will open fire at."},
        {"LMDExtSpinEdit2", FloatSpin(&m_spins[1], Angle),
         AngleLabel("LMDSimpleLabel5", "Rear Mount", "Min Elevation", {40, 144}), QRect(187, 145, 81, 25),
         ExeFloat(1484476), MinElevationHint},
        {"LMDExtSpinEdit3", FloatSpin(&m_spins[2], Angle),
         AngleLabel("LMDSimpleLabel6", "Rear Mount", "Max Elevation", {40, 208}), QRect(184, 209, 81, 25),
         ExeFloat(1484480), MaxElevationHint},
        {"LMDExtSpinEdit4", FloatSpin(&m_spins[3], Angle),
         AngleLabel("LMDSimpleLabel7", "Rear Mount", "Min Azimuth", {40, 272}), QRect(184, 273, 81, 25),
         ExeFloat(1484484), MinAzimuthHint},
        {"LMDExtSpinEdit5", FloatSpin(&m_spins[4], Angle),
         AngleLabel("LMDSimpleLabel8", "Rear Mount", "Max Azimuth", {40, 336}), QRect(184, 337, 81, 25),
         ExeFloat(1484488), MaxAzimuthHint},
        {"LMDExtSpinEdit6", FloatSpin(&m_spins[5], Angle),
         AngleLabel("LMDSimpleLabel9", "Rear Mount", "Mask Altitude", {40, 400}), QRect(184, 401, 81, 25),
         ExeFloat(1484492), MaskAltitudeHint},
        {"LMDExtSpinEdit7", FloatSpin(&m_spins[6], Angle),
         AngleLabel("LMDSimpleLabel10", "Front Mount", "Min Elevation", {488, 144}), QRect(632, 145, 81, 25),
         ExeFloat(1484504), MinElevationHint},
        {"LMDExtSpinEdit8", FloatSpin(&m_spins[7], Angle),
         AngleLabel("LMDSimpleLabel11", "Front Mount", "Max Elevation", {488, 200}), QRect(632, 201, 81, 25),
         ExeFloat(1484508), MaxElevationHint},
        {"LMDExtSpinEdit9", FloatSpin(&m_spins[8], Angle),
         AngleLabel("LMDSimpleLabel12", "Front Mount", "Max Azimuth", {488, 256}), QRect(632, 257, 81, 25),
         ExeFloat(1484512), FrontMaxAzimuthHint},
        {"LMDExtSpinEdit10", FloatSpin(&m_spins[9], Angle),
         AngleLabel("LMDSimpleLabel13", "Front Mount", "Mask Altitude", {488, 312}), QRect(632, 313, 81, 25),
         ExeFloat(1484516), MaskAltitudeHint},
        {"LMDExtSpinEdit11", FloatSpin(&m_spins[10], Angle),
         AngleLabel("LMDSimpleLabel14", "Tunnel Mount", "Min Elevation", {488, 400}), QRect(632, 400, 81, 25),
         ExeFloat(1484528), MinElevationHint},
    };
    // After this m_spins must hold all 11 edits, since LMDButton2Click dereferences each of them
    // without a check.
    m_settings = TSettingTable(this, rows);

    auto* memo = Place<TMemo>(this, "LMDMemo1", {24, 472, 321, 89});
    memo->setFont(ArialFont(19));
    SetTextColor(memo, kMaroon);
    memo->SetLines({QStringLiteral("Warning! Using this can corrupt your baron exe on a non-English version.")});
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the warning always fits
    Describe(memo, QStringLiteral("Warning"));

    LMDButton2 = MakeButton(this, "LMDButton2", QStringLiteral("QRX Defaults"), {384, 520, 177, 49}, TTextShadow::None,
                            QString(), QColor(0, 0, 255), 21);
    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), {600, 520, 169, 49}, TTextShadow::None,
                            QString(), kMaroon, 21); // always enabled
    Connect(LMDButton2, &TButton::clicked, &TForm6::LMDButton2Click);
    Connect(LMDButton1, &TButton::clicked, &TForm6::LMDButton1Click);

    // The range, the rear mount, the front and tunnel mounts, then the buttons.
    SetReadingOrder(this, {{0, 0, 800, 100}, {0, 100, 400, 400}, {400, 100, 400, 400}});
    EnableProportionalScaling(kDesignSize);
    FitLabelsAfterEveryRescale(this);
}

// When the build is refused, the edits keep what they show: on the first show 500 for the range
// and 0 for the angles.
void TForm6::FormShow()
{
    if (KnownBuild())
        m_settings.Load(*m_context.install); // clamped, rounded to whole
}

void TForm6::LMDButton1Click()
{
    // The save button is never disabled here, so this check is what keeps values out of an unknown
    // build, including the starting ones left by a refused load.
    if (KnownBuild())
        m_settings.Save(*m_context.install);
}

void TForm6::LMDButton2Click()
{
    // Checked before the edits are touched, so a refusal leaves the user's own numbers in place as
    // well as the file.
    if (!KnownBuild())
        return;
    // Values and edits are matched by index alone: i = 5 puts "-15.0" into the rear mount's Mask
    // Altitude, stored at 1484492. A new or moved row needs the same change in AddOnValues, and a
    // new one a higher FieldCount. All the values lie within the limits of their edits, 1250
    // within 500 to 2500 and the angles, from -60 to 200, within -180 to 360.
    for (int i = 0; i < FieldCount; ++i)
        m_spins[i]->SetText(QString::fromLatin1(AddOnValues[i]));
    // Saves straight away, without waiting for the save button, so anything the user had typed but
    // not saved is replaced both on screen and in the file.
    m_settings.Save(*m_context.install);
}

bool TForm6::KnownBuild()
{
    return KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this);
}

} // namespace roder
