/*
 * Builds the panel window and carries out its buttons. The page buttons all end in OpenPage, which
 * takes a page from a factory, shows it in the host and then removes the one before; the splash
 * counts as the first such page. Each rescale passes through ElasticForm1AfterResize, which stores
 * the host's size for the owner of that variable and refits the resource label. Launch, Exit and
 * closing the window all ask the application service for the program's end.
 */
#include "app/TForm2.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/ResourceText.h"
#include "gamefiles/TInstallContext.h"
#include "services/AppTitle.h"
#include "widgets/artwork/TGradientFill.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TLabel.h"
#include "widgets/forms/PageControls.h"
#include "widgets/layout/TPageHost.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder {

namespace {

constexpr QRect ResourceLabelPlace{177, 661, 317, 26};
constexpr int RightMargin = 9; // the page host's right edge stands 9 pixels inside the panel

} // namespace

// The install context and the page host size are kept as references, so both must outlive the
// panel.
TForm2::TForm2(const TInstallContext& install, const TServices& services, QSize& pageHostSize, QWidget* splash,
               TPages pages, QWidget* parent)
    : TTopLevelWindow(services, TWindowBorder::FixedCloseOnly, parent), m_install(install),
      m_pageHostSize(pageHostSize), m_pages(std::move(pages)), m_splash(splash)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(ApplicationTitle());

    // The menu bar sits above the client area, which keeps its design size of 825 x 697.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    // Holds the window at the layout's size hint, so the size of the client area plus the menu bar
    // decides the size of the window.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu inside the window, where the layout places it, also on platforms that would
    // move it to a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    frame->setMenuBar(m_menuBar);
    m_about1 = m_menuBar->addAction(QStringLiteral("About"));
    m_about1->setObjectName(QStringLiteral("About1"));
    Connect(m_about1, &QAction::triggered, &TForm2::About1Click);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(DesignClientSize);
    frame->addWidget(m_client);
    new TGradientFill(QColor(58, 54, 38), QColor(172, 156, 108), m_client);

    // Black captions without shadow or hint.
    const auto PanelButton = [this](const char* name, const char* caption, QRect place, int fontPixels) {
        return MakeButton(m_client, name, QString::fromLatin1(caption), place, TTextShadow::None, QString(), Qt::black,
                          fontPixels);
    };
    m_gameplay = PanelButton("LMDButton4", "Gameplay", {16, 0, 136, 49}, 24);
    m_graphics = PanelButton("LMDButton3", "Graphics", {160, 0, 137, 49}, 24);
    m_flyNow = PanelButton("LMDButton6", "Fly Now", {304, 0, 137, 49}, 24);
    m_sound = PanelButton("LMDButton2", "Sound", {448, 0, 137, 49}, 24);
    m_launch = PanelButton("LMDButton5", "Launch", {592, 0, 137, 49}, 16);
    m_exit = PanelButton("LMDButton1", "Exit", {736, 0, 80, 49}, 24);

    m_host = new TPageHost(m_client);
    m_host->setObjectName(QStringLiteral("LMDFormDisplay1"));
    m_host->setGeometry(QRect(QPoint(16, 56), kDesignSize));
    Describe(m_host, QStringLiteral("Settings page"));

    m_checkResources = PanelButton("LMDButton7", "Check Resources", {16, 658, 153, 31}, 16);
    m_resources = new TLabel(QStringLiteral("Click the button to check your resources."), m_client);
    m_resources->setObjectName(QStringLiteral("LMDLabel1"));
    m_resources->setGeometry(ResourceLabelPlace);
    m_resources->setFont(ArialFont(16));
    m_resources->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_resources->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_resources->setIndent(4);
    m_resources->SetOpaque(true);

    Connect(m_gameplay, &TButton::clicked, &TForm2::LMDButton4Click);
    Connect(m_graphics, &TButton::clicked, &TForm2::LMDButton3Click);
    Connect(m_flyNow, &TButton::clicked, &TForm2::LMDButton6Click);
    Connect(m_sound, &TButton::clicked, &TForm2::LMDButton2Click);
    Connect(m_launch, &TButton::clicked, &TForm2::LMDButton5Click);
    Connect(m_exit, &TButton::clicked, &TForm2::LMDButton1Click);
    Connect(m_checkResources, &TButton::clicked, &TForm2::LMDButton7Click);

    // The splash is in the host before the scaler exists, so the first rescale already finds it as
    // the current page.
    Handle([this] { FormCreate(); });

    m_elasticForm = new TProportionalScaler(m_client, DesignClientSize);
    m_elasticForm->setObjectName(QStringLiteral("ElasticForm1"));
    // Connected before Start(), so that a rescale made by Start() itself reaches the handler.
    Connect(m_elasticForm, &TProportionalScaler::afterResize, &TForm2::ElasticForm1AfterResize, TDuringLoad::Run);
    m_elasticForm->Start();
}

// Without a splash the host stays empty and the current page null; the first OpenPage then has
// nothing to remove.
void TForm2::FormCreate()
{
    if (!m_splash)
        return;
    m_host->AddAndShow(m_splash);
    m_currentPage = m_splash;
}

// A missing factory, or one that returns null, leaves the present page standing. The new page is
// shown before the old one is removed, so the host is not left empty between the two.
void TForm2::OpenPage(const TPageFactory& factory)
{
    if (!factory)
        return;
    QWidget* page = factory();
    if (!page)
        return;
    m_host->AddAndShow(page);
    // Read through the QPointer only after the new page is shown: a page destroyed in the meantime
    // reads as null and is not removed again.
    QWidget* previous = m_currentPage;
    m_currentPage = page;
    // The second test spares a page that its factory handed out twice, which would otherwise be
    // removed just after being shown.
    if (previous && previous != page)
        m_host->Remove(previous);
}

void TForm2::LMDButton4Click()
{
    OpenPage(m_pages.gameplay);
}

void TForm2::LMDButton3Click()
{
    OpenPage(m_pages.graphics);
}

void TForm2::LMDButton6Click()
{
    OpenPage(m_pages.flyNow);
}

void TForm2::LMDButton2Click()
{
    OpenPage(m_pages.sound);
}

void TForm2::LMDButton5Click()
{
    const std::string folder = LaunchFolder(m_install);
    const std::string program = LaunchProgram(m_install);
    try {
        Services().wavePlayer->Stop();
        Services().launcher->Open(QString::fromStdString(folder + program), QString::fromStdString(folder));
    } catch (...) {
        Services().appExit->RequestEnd(); // the program ends whatever happened to the start
        // Passed on so that the caller still learns of the failed start. The request below is
        // skipped then, so the end is asked for once on either path.
        throw;
    }
    Services().appExit->RequestEnd();
}

void TForm2::LMDButton1Click()
{
    Services().wavePlayer->Stop();
    Services().appExit->RequestEnd();
}

// The figures are a snapshot from the moment of the click. The new text may be longer or shorter,
// hence the refit.
void TForm2::LMDButton7Click()
{
    m_resources->setText(ResourceText(Services().systemInfo->Query()));
    FitResourceLabel();
}

void TForm2::About1Click()
{
    if (m_showAboutBox)
        m_showAboutBox(this);
}

void TForm2::FormClose()
{
    Services().appExit->RequestEnd();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    TTopLevelWindow::closeEvent(event);
    Handle([this] { FormClose(); });
}

void TForm2::ElasticForm1AfterResize()
{
    // Written through the reference, so pages made later can be given the size the host has now.
    m_pageHostSize = m_host->size();
    // The splash picture fills the host at any scale.
    if (m_splash && m_currentPage == m_splash)
        m_splash->setGeometry(QRect(QPoint(0, 0), m_pageHostSize));
    FitResourceLabel();
    // Applies the new size to the window at once, not at a later pass of the event loop.
    if (layout())
        layout()->activate();
}

void TForm2::FitResourceLabel()
{
    // The label grows with its text, as far as the right edge of the page host.
    const double fx = double(m_client->width()) / DesignClientSize.width();
    // At the design width of 825, fx is 1 and the label may run from 317 to 825 - 177 - 9 = 639
    // pixels: text needing 500 gets 500, text needing 900 gets 639.
    const int designWidth = static_cast<int>(std::lround(ResourceLabelPlace.width() * fx));
    const int maxWidth = m_client->width() - m_resources->x() - static_cast<int>(std::lround(RightMargin * fx));
    const int needed = m_resources->sizeHint().width();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    m_resources->resize(std::clamp(needed, designWidth, std::max(designWidth, maxWidth)), m_resources->height());
}

} // namespace roder
