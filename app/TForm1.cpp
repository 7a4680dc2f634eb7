#include "app/TForm1.h"

#include <QPushButton>
#include <QTimer>

#include <exception>

#include "app/TForm2.h"
#include "gamefiles/TInstallContext.h"
#include "services/AppTitle.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TMemo.h"
#include "widgets/layout/THintController.h"

namespace roder {

TForm1::TForm1(TInstallContext& install, const TServices& services, std::string gameFolder, QWidget* parent)
    : TTopLevelWindow(services, TWindowBorder::FixedNoButtons, parent), m_install(install),
      m_gameFolder(std::move(gameFolder)), m_wc1(services.wavePlayer)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle());
    setFixedSize(DesignClientSize);
    new TGradientFill(QColor(58, 54, 38), QColor(172, 156, 108), this);

    m_memo1 = new TMemo(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setGeometry(16, 16, 450, 268);
    m_memo1->setFont(ArialFont(13, false, false));
    m_memo1->SetLines(WelcomeText());
    // The text is laid out to fit in Arial's widths: scroll bars would only take its room.
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setAccessibleName(QStringLiteral("Welcome"));

    m_singlePlayer = new TButton(QStringLiteral("QRX Single Player"), this);
    m_singlePlayer->setObjectName(QStringLiteral("LMDButton1"));
    m_singlePlayer->setGeometry(16, 300, 217, 51);
    m_singlePlayer->setFont(ArialFont(18));
    SetTextColor(m_singlePlayer, kMaroon);

    m_multiPlayer = new TButton(QStringLiteral("QRX Multi Player"), this);
    m_multiPlayer->setObjectName(QStringLiteral("LMDButton2"));
    m_multiPlayer->setGeometry(249, 300, 217, 51);
    m_multiPlayer->setFont(ArialFont(18));
    SetTextColor(m_multiPlayer, kNavy);

    Connect(m_singlePlayer, &TButton::clicked, &TForm1::Button5Click);
    Connect(m_multiPlayer, &TButton::clicked, &TForm1::LMDButton2Click);
}

void TForm1::SetMainPanel(TForm2* panel)
{
    m_panel = panel;
}

QStringList TForm1::WelcomeText()
{
    return {
        QStringLiteral("Welcome to the Korvane Control Panel!"),
        QString(),
        QStringLiteral("This program sets just about every selectable setting of the game: gameplay, "
                       "visuals and sound, and a few that are better left alone."),
        QString(),
        QStringLiteral("Be warned: these settings can change your frame rate dramatically, depending on "
                       "your processor, your 3D accelerator, your settings and your drivers."),
        QString(),
        QStringLiteral("You run this program at your own risk. If your machine grows wings and flies "
                       "off, or your crate noses over on landing, you were the pilot."),
        QString(),
        QStringLiteral("Version: 14Oct03"),
    };
}

void TForm1::FormShow()
{
    // Once the window is on screen, so that the boxes of the detection stand over it.
    QTimer::singleShot(0, this, [this] { Handle([this] { DetectInstallation(); }); });
}

void TForm1::DetectInstallation()
{
    // Hints on; the game is in roder's own folder; which of the game's executables is there.
    SetHintDisplay(true);
    m_install.GameFolder = m_gameFolder;
    m_install.GameExeName = DetectGameExeName(m_install.GameFolder);

    // The menu sound: one that cannot be loaded is reported, and detection goes on, since
    // what follows sets the paths that every page needs.
    try {
        m_wc1->Load(QString::fromStdString(MenuSoundPath(m_install)));
        m_wc1->PlayLooped();
    } catch (...) {
        ShowHandlerError(*Services().boxes, this, std::current_exception());
    }

    // No game executable: the end comes once this handler has returned, so the paths and
    // INI files below are still set up.
    if (!InstallationValid(m_install)) {
        Services().boxes->Warning(
            this, QStringLiteral("RODER must be installed in the same folder as the baron.exe in order to work."));
        Services().appExit->RequestEnd();
    }

    // The object data path, then roder.ini and rb2sim.ini made with their defaults when missing.
    SetObjDatPath(m_install);
    EnsurePanelIni(m_install);
    EnsureSimIni(m_install);
}

void TForm1::FormClose()
{
    // As Exit: nothing else on screen would be left to end the program and its looping sound.
    m_wc1->Stop();
    Services().appExit->RequestEnd();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    TTopLevelWindow::closeEvent(event);
    Handle([this] { FormClose(); });
}

void TForm1::Button5Click()
{
    hide();
    if (m_panel) {
        m_panel->LaunchButton()->SetCaption(QStringLiteral("Launch\rQRX SP"));
        SetTextColor(m_panel->LaunchButton(), kMaroon);
    }
    // Every graphics page made from now on reads the mode itself for its ground-density hint.
    SetHintDisplay(true);
    ChooseSinglePlayer(m_install);
    if (m_panel)
        m_panel->Open();
}

void TForm1::LMDButton2Click()
{
    hide();
    if (m_panel) {
        m_panel->LaunchButton()->SetCaption(QStringLiteral("Launch\rQRX MMP"));
        SetTextColor(m_panel->LaunchButton(), kNavy);
        m_panel->FlyNowButton()->setEnabled(false);
        m_panel->GameplayButton()->setEnabled(false);
    }
    ChooseMultiPlayer(m_install);
    if (m_panel)
        m_panel->Open();
}

} // namespace roder
