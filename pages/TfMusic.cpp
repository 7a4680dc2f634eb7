#include "pages/TfMusic.h"

#include "widgets/forms/PageControls.h"
#include "widgets/forms/BuildGuard.h"
#include "widgets/artwork/Artwork.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/Styling.h"
#include "widgets/artwork/TBackgroundPicture.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TPaintBox.h"
#include "widgets/layout/TReadingOrder.h"
#include "widgets/controls/TTrackBar.h"

namespace roder {

namespace {

const QString kMuteHint = QStringLiteral("Turns off sound.");

QString VolumeText(const TTrackBar* bar)
{
    return QString::number(bar->Position()) + QLatin1Char('%');
}

void ShowVolume(TTrackBar* bar)
{
    SetHint(bar, VolumeText(bar));
    bar->update();
}

TTrackBar* MakeVolumeBar(QWidget* parent, const char* name, QRect place, const QString& accessibleName)
{
    auto* bar = new TTrackBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(place);
    Describe(bar, accessibleName, VolumeText(bar));
    return bar;
}

// The digital and MIDI controls: still loaded and saved, never shown nor usable.
void Conceal(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        control->setVisible(false);
        control->setEnabled(false);
    }
}

} // namespace

TfMusic::TfMusic(const TPageContext& context, QWidget* parent) : TPage(*context.services, parent), m_context(context)
{
    setObjectName(QStringLiteral("fMusic"));
    MakeControls();

    m_fields = {
        {68, Switch(LMDCheckBox1, TTicked::IfZero, kZeroHundred)},
        {88, Integer(LMDTrackBar1)},
        {92, Integer(LMDTrackBar2)},
        {96, Integer(LMDTrackBar3)},
        {24, Integer(LMDTrackBar5)},
        {20, Integer(LMDTrackBar4)},
        {100, Switch(LMDCheckBox4, TTicked::IfNonZero, kOneZero)},
        {104, Switch(LMDCheckBox5, TTicked::IfNonZero, kOneZero)},
        {108, Switch(LMDCheckBox6, TTicked::IfNonZero, kOneZero)},
        {28, Switch(LMDCheckBox3, TTicked::IfHundred, kHundredZero)},
        {32, Switch(LMDCheckBox2, TTicked::IfHundred, kHundredZero)},
    };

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
    PrepareLayout(context.pageHostSize ? *context.pageHostSize : QSize());
}

void TfMusic::MakeControls()
{
    auto* background = new TBackgroundPicture(TPicture::Sound, this);
    background->setObjectName(QStringLiteral("Image1"));

    TLabel* title =
        MakeLabel(this, "LMDLabel1", QStringLiteral("Sound and Music Settings"), QPoint(0, 0), 27, TTextShadow::None);
    title->move((DesignSize.width() - title->width()) / 2, 0);
    title->setAlignment(Qt::AlignCenter);

    const QString introText = QStringLiteral("Activate Intro for USB Joystick\n Windows XP Sound Fix");
    MakeLabel(this, "LMDLabel6", introText, QPoint(48, 54));
    LMDCheckBox1 = MakeCheckBox(this, "LMDCheckBox1", QRect(16, 56, 23, 22), 20, OneLine(introText), QString());

    MakeLabel(this, "LMDLabel8", QStringLiteral("Shell Volume"), QPoint(600, 56));
    LMDTrackBar1 = MakeVolumeBar(this, "LMDTrackBar1", QRect(600, 88, 161, 25), QStringLiteral("Shell Volume"));
    MakeLabel(this, "LMDLabel9", QStringLiteral("Shell Mute"), QPoint(632, 120));
    LMDCheckBox4 =
        MakeCheckBox(this, "LMDCheckBox4", QRect(600, 120, 23, 22), 20, QStringLiteral("Shell Mute"), kMuteHint);

    MakeLabel(this, "LMDLabel10", QStringLiteral("Sim Volume"), QPoint(600, 184));
    LMDTrackBar2 = MakeVolumeBar(this, "LMDTrackBar2", QRect(600, 216, 161, 25), QStringLiteral("Sim Volume"));
    MakeLabel(this, "LMDLabel11", QStringLiteral("Sim Mute"), QPoint(632, 248));
    LMDCheckBox5 =
        MakeCheckBox(this, "LMDCheckBox5", QRect(600, 248, 23, 22), 20, QStringLiteral("Sim Mute"), kMuteHint);

    MakeLabel(this, "LMDLabel12", QStringLiteral("Music Volume"), QPoint(600, 320));
    LMDTrackBar3 = MakeVolumeBar(this, "LMDTrackBar3", QRect(600, 352, 161, 25), QStringLiteral("Music Volume"));
    MakeLabel(this, "LMDLabel7", QStringLiteral("Music Mute"), QPoint(632, 384));
    LMDCheckBox6 =
        MakeCheckBox(this, "LMDCheckBox6", QRect(600, 384, 23, 22), 20, QStringLiteral("Music Mute"), kMuteHint);

    TLabel* digitalVolume = MakeLabel(this, "LMDLabel3", QStringLiteral("Digital Volume"), QPoint(16, 136));
    LMDTrackBar5 = MakeVolumeBar(this, "LMDTrackBar5", QRect(16, 168, 161, 25), QStringLiteral("Digital Volume"));
    TLabel* digitalSound = MakeLabel(this, "LMDLabel2", QStringLiteral("Digital Sound"), QPoint(48, 200));
    LMDCheckBox3 =
        MakeCheckBox(this, "LMDCheckBox3", QRect(16, 202, 23, 22), 20, QStringLiteral("Digital Sound"), QString());
    TLabel* midiVolume = MakeLabel(this, "LMDLabel5", QStringLiteral("Midi Volume"), QPoint(16, 232));
    LMDTrackBar4 = MakeVolumeBar(this, "LMDTrackBar4", QRect(16, 264, 161, 25), QStringLiteral("Midi Volume"));
    TLabel* midiSound = MakeLabel(this, "LMDLabel4", QStringLiteral("Midi Sound"), QPoint(48, 296));
    LMDCheckBox2 =
        MakeCheckBox(this, "LMDCheckBox2", QRect(16, 298, 23, 22), 20, QStringLiteral("Midi Sound"), QString());
    Conceal(
        {digitalVolume, LMDTrackBar5, digitalSound, LMDCheckBox3, midiVolume, LMDTrackBar4, midiSound, LMDCheckBox2});

    LMDButton1 = MakeButton(this, "LMDButton1", QStringLiteral("Save Settings"), QRect(600, 520, 153, 49),
                            TTextShadow::Raised, QStringLiteral("Press to save your Sound Settings."), kMaroon);

    // Nothing tells of the spot: no name for assistive technology, no hint.
    PaintBox1 = new TPaintBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(152, 336, 41, 25);
}

void TfMusic::FormResize()
{
    FitLabelsToText(this);
}

void TfMusic::FormShow()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    LoadFields(prefs, m_fields);
    prefs.Close();
}

void TfMusic::LMDButton1Click()
{
    TPrefsFile prefs;
    prefs.Open(m_context.install->PrefsPath);
    SaveFields(prefs, m_fields);
    prefs.Close();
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

void TfMusic::PaintBox1DblClick()
{
    if (KnownBuildOrRefuse(m_context.install->GameFolder, *Services().boxes, this) && m_context.missionWindow)
        m_context.missionWindow->Open();
}

} // namespace roder
