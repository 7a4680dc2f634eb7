#include "patchwindows/TForm6.h"

#include <cstdint>

#include "patches/TExePatchFile.h"
#include "widgets/forms/BuildGuard.h"
#include "widgets/forms/PageControls.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TFrame.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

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
const char* const FrontMaxAzimuthHint = "End of rotation arc. 0 degrees at the nose (default start of arc) and 180 "
                                        "degrees at the tail of the aircraft.";

struct TGunnerRange {
    double minimum;
    double maximum;
    double step;
    double largeStep;
};
constexpr TGunnerRange EngagingRange{500, 2500, 5, 25};
constexpr TGunnerRange Angle{-180, 360, 1, 10};

struct TGunnerField {
    const char* control;
    std::uint32_t offset;
    TGunnerRange range;
    const char* defaultText;
    const char* group;
    const char* label; // null for the range, whose group head is its label
    const char* hint;
    // Where the control and its label stand.
    QRect place;
    const char* labelName;
    QPoint labelAt;
};

// Offsets ascending: the order of Load and Save. The 8 bytes after 1484492 and after
// 1484516 belong to no field and are never touched.
const std::array<TGunnerField, TForm6::FieldCount> GunnerFields = {{
    {"LMDExtSpinEdit1", 1484472, EngagingRange, "1250.0", "Engaging Range", nullptr, "Range gunners will open fire at.",
     QRect(448, 56, 97, 25), "LMDSimpleLabel1", QPoint(256, 56)},
    {"LMDExtSpinEdit2", 1484476, Angle, "-20.0", "Rear Mount", "Min Elevation", MinElevationHint,
     QRect(187, 145, 81, 25), "LMDSimpleLabel5", QPoint(40, 144)},
    {"LMDExtSpinEdit3", 1484480, Angle, "75.0", "Rear Mount", "Max Elevation", MaxElevationHint,
     QRect(184, 209, 81, 25), "LMDSimpleLabel6", QPoint(40, 208)},
    {"LMDExtSpinEdit4", 1484484, Angle, "110.0", "Rear Mount", "Min Azimuth", MinAzimuthHint, QRect(184, 273, 81, 25),
     "LMDSimpleLabel7", QPoint(40, 272)},
    {"LMDExtSpinEdit5", 1484488, Angle, "200.0", "Rear Mount", "Max Azimuth", MaxAzimuthHint, QRect(184, 337, 81, 25),
     "LMDSimpleLabel8", QPoint(40, 336)},
    {"LMDExtSpinEdit6", 1484492, Angle, "-15.0", "Rear Mount", "Mask Altitude", MaskAltitudeHint,
     QRect(184, 401, 81, 25), "LMDSimpleLabel9", QPoint(40, 400)},
    {"LMDExtSpinEdit7", 1484504, Angle, "-60.0", "Front Mount", "Min Elevation", MinElevationHint,
     QRect(632, 145, 81, 25), "LMDSimpleLabel10", QPoint(488, 144)},
    {"LMDExtSpinEdit8", 1484508, Angle, "80.0", "Front Mount", "Max Elevation", MaxElevationHint,
     QRect(632, 201, 81, 25), "LMDSimpleLabel11", QPoint(488, 200)},
    {"LMDExtSpinEdit9", 1484512, Angle, "100.0", "Front Mount", "Max Azimuth", FrontMaxAzimuthHint,
     QRect(632, 257, 81, 25), "LMDSimpleLabel12", QPoint(488, 256)},
    {"LMDExtSpinEdit10", 1484516, Angle, "-20.0", "Front Mount", "Mask Altitude", MaskAltitudeHint,
     QRect(632, 313, 81, 25), "LMDSimpleLabel13", QPoint(488, 312)},
    {"LMDExtSpinEdit11", 1484528, Angle, "-45.0", "Tunnel Mount", "Min Elevation", MinElevationHint,
     QRect(632, 400, 81, 25), "LMDSimpleLabel14", QPoint(488, 400)},
}};

struct TGroup {
    const char* head;
    const char* name;
    QPoint headAt;
    const char* frameName;
    QRect frame;
};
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
    for (const TGroup& group : Groups)
        MakeLabel(this, group.name, QString::fromLatin1(group.head), group.headAt, 21);

    for (std::size_t i = 0; i < GunnerFields.size(); ++i) {
        const TGunnerField& field = GunnerFields[i];
        const QString group = QString::fromLatin1(field.group);
        const QString label = field.label ? QString::fromLatin1(field.label) : group;
        MakeLabel(this, field.labelName, label, field.labelAt, field.label ? 19 : 21);

        auto* spin = Place<TFloatSpinEdit>(this, field.control, field.place);
        spin->setFont(ArialFont(16));
        spin->SetRange(field.range.minimum, field.range.maximum);
        spin->SetSteps(field.range.step, field.range.largeStep);
        Describe(spin, field.label ? group + QLatin1Char(' ') + label : group, QString::fromLatin1(field.hint));
        m_spins[i] = spin; // the range shows its minimum, 500, and the angles 0 until the first load
    }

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

void TForm6::FormShow()
{
    if (KnownBuild())
        Load();
}

void TForm6::LMDButton1Click()
{
    if (KnownBuild())
        Save();
}

void TForm6::LMDButton2Click()
{
    if (!KnownBuild())
        return;
    for (std::size_t i = 0; i < GunnerFields.size(); ++i)
        m_spins[i]->SetText(QString::fromLatin1(GunnerFields[i].defaultText));
    Save();
}

bool TForm6::KnownBuild()
{
    return KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this);
}

void TForm6::Load()
{
    TExePatchFile exe(m_context.install->GameFolder);
    exe.Open();
    for (std::size_t i = 0; i < GunnerFields.size(); ++i)
        m_spins[i]->SetValue(exe.ReadFloat32(GunnerFields[i].offset)); // clamped, rounded to whole
    exe.Close();
}

void TForm6::Save()
{
    TExePatchFile exe(m_context.install->GameFolder);
    exe.Open();
    for (std::size_t i = 0; i < GunnerFields.size(); ++i)
        exe.WriteFloat32(GunnerFields[i].offset, m_spins[i]->Value());
    exe.Close();
}

} // namespace roder
