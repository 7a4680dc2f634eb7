/*
 * Builds the sound page from one table of rows, each tying a check box or volume bar, its label
 * and its place on the page to a stored field. The constructor makes the controls first and then
 * connects them, sets the reading order and lays the page out. FormShow loads the table from the
 * install and the save button writes the same table back, so both work on one list of rows. Bar
 * movements, by hand or by the load, end in ShowVolume, which turns the position into the hint.
 * The paint box is outside the table and only leads to another window.
 */
#include "pages/TfMusic.h"

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TPaintBox.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/forms/BuildGuard.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TReadingOrder.h"

namespace roder {

namespace {

const char* const kMuteHint = "Turns off sound.";

// Rows give only the corner; the label is placed separately. A mute box at x 600 ends at 600 + 23
// = 623, which leaves 9 pixels before its label at 632, so a wider box would soon reach the text.
QRect BoxAt(int x, int y)
{
    return {x, y, 23, 22};
}
QRect BarAt(int x, int y)
{
    return {x, y, 161, 25};
}

// The position is used unscaled: a bar at 75 gives "75%".
QString VolumeText(const TTrackBar* bar)
{
    return QString::number(bar->Position()) + QLatin1Char('%');
}

// Sets the hint again from the current position, then asks Qt for a repaint, which update()
// schedules rather than performs at once.
void ShowVolume(TTrackBar* bar)
{
    SetHint(bar, VolumeText(bar));
    bar->update();
}

constexpr bool kConcealed = true; // the digital and MIDI controls: loaded and saved, never shown nor usable

} // namespace

// MakeControls must come before the connections: the control pointers have no initial value in the
// class and are only set there. The page keeps its own copy of the context, but the services and
// the install it points to must outlive the page.
TfMusic::TfMusic(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fMusic"));
    MakeControls();

    // The volume hints follow loaded positions too.
    Connect(LMDTrackBar1, &TTrackBar::valueChanged, &TfMusic::LMDTrackBar1Change, TDuringLoad::Run);
    Connect(LMDTrackBar2, &TTrackBar::valueChanged, &TfMusic::LMDTrackBar2Change, TDuringLoad::Run);
    Connect(LMDTrackBar3, &TTrackBar::valueChanged, &TfMusic::LMDTrackBar3Change, TDuringLoad::Run);
    // The hidden bars cannot move but by the load, which gives them their volume text too.
    for (TTrackBar* hidden : {LMDTrackBar4, LMDTrackBar5})
        Connect(
            hidden, &TTrackBar::valueChanged, [hidden] { ShowVolume(hidden); }, TDuringLoad::Run);
    Connect(LMDButton1, &TButton::clicked, &TfMusic::LMDButton1Click);
    Connect(PaintBox1, &TPaintBox::doubleClicked, &TfMusic::PaintBox1DblClick);

    SetReadingOrder(this, {{0, 0, 400, 600}, {400, 0, 400, 600}});
    // Without a host size the layout gets a default QSize, which Qt treats as invalid (-1 by -1),
    // not as zero by zero.
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize(), context.Captions());
}

void TfMusic::MakeControls()
{
    // Made before the other children because Qt stacks later siblings above earlier ones; made
    // last, the picture would lie over the controls.
    auto* background = new TBackgroundPicture(TPicture::Sound, m_context.Pictures(), this);
    background->setObjectName(QStringLiteral("Image1"));

    TLabel* title =
        MakeLabel(this, "LMDLabel1", QStringLiteral("Sound and Music Settings"), QPoint(0, 0), 27, TTextShadow::None);
    // The title is made at the left edge and moved once its width is known. On an 800-wide design
    // a 300-wide title would start at (800 - 300) / 2 = 250.
    title->move((DesignSize.width() - title->width()) / 2, 0);
    title->setAlignment(Qt::AlignCenter);

    // In the order of the load and the save. A volume bar's hint is its position.
    const TSetting rows[] = {
        {"LMDCheckBox1", Box(&LMDCheckBox1),
         Label("LMDLabel6", "Activate Intro for USB Joystick\n Windows XP Sound Fix", {48, 54}), BoxAt(16, 56),
         PrefsSwitch(68, TTicked::IfZero, kZeroHundred), ""},
        {"LMDTrackBar1", Bar(&LMDTrackBar1), Label("LMDLabel8", "Shell Volume", {600, 56}), BarAt(600, 88),
         PrefsValue(88), ""},
        {"LMDTrackBar2", Bar(&LMDTrackBar2), Label("LMDLabel10", "Sim Volume", {600, 184}), BarAt(600, 216),
         PrefsValue(92), ""},
        {"LMDTrackBar3", Bar(&LMDTrackBar3), Label("LMDLabel12", "Music Volume", {600, 320}), BarAt(600, 352),
         PrefsValue(96), ""},
        {"LMDTrackBar5", Bar(&LMDTrackBar5), Label("LMDLabel3", "Digital Volume", {16, 136}), BarAt(16, 168),
         PrefsValue(24), "", kConcealed},
        {"LMDTrackBar4", Bar(&LMDTrackBar4), Label("LMDLabel5", "Midi Volume", {16, 232}), BarAt(16, 264),
         PrefsValue(20), "", kConcealed},
        {"LMDCheckBox4", Box(&LMDCheckBox4), Label("LMDLabel9", "Shell Mute", {632, 120}), BoxAt(600, 120),
         PrefsSwitch(100, TTicked::IfNonZero, kOneZero), kMuteHint},
        {"LMDCheckBox5", Box(&LMDCheckBox5), Label("LMDLabel11", "Sim Mute", {632, 248}), BoxAt(600, 248),
         PrefsSwitch(104, TTicked::IfNonZero, kOneZero), kMuteHint},
        {"LMDCheckBox6", Box(&LMDCheckBox6), Label("LMDLabel7", "Music Mute", {632, 384}), BoxAt(600, 384),
         PrefsSwitch(108, TTicked::IfNonZero, kOneZero), kMuteHint},
        {"LMDCheckBox3", Box(&LMDCheckBox3), Label("LMDLabel2", "Digital Sound", {48, 200}), BoxAt(16, 202),
         PrefsSwitch(28, TTicked::IfHundred, kHundredZero), "", kConcealed},
        {"LMDCheckBox2", Box(&LMDCheckBox2), Label("LMDLabel4", "Midi Sound", {48, 296}), BoxAt(16, 298),
         PrefsSwitch(32, TTicked::IfHundred, kHundredZero), "", kConcealed},
    };
    // Creating the table also creates the controls and fills the member pointers whose addresses
    // the rows carry, so the bars can be used only from here on.
    m_settings = TSettingTable(this, rows);
    // The rows give the bars empty hints and no change handler is connected yet, so the first
    // volume texts are set by hand. A load that leaves a position unchanged would not set them.
    for (TTrackBar* bar : {LMDTrackBar1, LMDTrackBar2, LMDTrackBar3, LMDTrackBar4, LMDTrackBar5})
        ShowVolume(bar);

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), QRect(600, 520, 153, 49),
                            TTextShadow::Raised, QStringLiteral("Press to save your Sound Settings."), kMaroon);

    // Nothing tells of the spot: no name for assistive technology, no hint.
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Covers y 336 to 360 in the left half, below the concealed MIDI switch, whose box ends at 298
    // + 22 = 320.
    PaintBox1->setGeometry(152, 336, 41, 25);
}

void TfMusic::FormResize()
{
    FitLabelsToText(this);
}

// Loaded positions reach the hints through the handlers connected with TDuringLoad::Run, so no
// extra refresh is needed here.
void TfMusic::FormShow()
{
    m_settings.Load(*m_context.install);
}

void TfMusic::LMDButton1Click()
{
    m_settings.Save(*m_context.install);
}

void TfMusic::LMDTrackBar1Change()
{
    ShowVolume(LMDTrackBar1);
}

void TfMusic::LMDTrackBar2Change()
{
    ShowVolume(LMDTrackBar2);
}

void TfMusic::LMDTrackBar3Change()
{
    ShowVolume(LMDTrackBar3);
}

// The build check comes first and runs even when there is no mission window. If it fails, the &&
// stops there and nothing opens.
void TfMusic::PaintBox1DblClick()
{
    if (KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this) && m_context.missionWindow)
        m_context.missionWindow->Open();
}

} // namespace roder
