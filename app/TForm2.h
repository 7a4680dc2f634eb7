#pragma once
// The main panel: page buttons, Launch and Exit along the top, the page host, the
// resource display and the about box. Each page button makes a fresh page through its
// factory, shows it (it loads) and destroys the page shown before.
#include <QPointer>
#include <QSize>

#include <functional>

#include "app/TAboutBox.h"
#include "widgets/layout/TTopLevelWindow.h"

class QAction;
class QMenuBar;

namespace roder {

struct TInstallContext;
class TButton;
class TLabel;
class TPageHost;
class TProportionalScaler;

using TPageFactory = std::function<QWidget*()>;

class TForm2 : public TTopLevelWindow {
    Q_OBJECT
public:
    static constexpr QSize DesignClientSize{825, 697};

    struct TPages {
        TPageFactory gameplay; // Tfgameplay
        TPageFactory graphics; // TForm4
        TPageFactory flyNow;   // TfFlyNow
        TPageFactory sound;    // TfMusic
    };

    // pageHostSize is written after every rescale; the splash page goes into the host.
    TForm2(const TInstallContext& install, const TServices& services, QSize& pageHostSize, QWidget* splash,
           TPages pages, QWidget* parent = nullptr);

    // What the play-mode choice sets.
    TButton* LaunchButton() const { return m_launch; }     // LMDButton5
    TButton* GameplayButton() const { return m_gameplay; } // LMDButton4
    TButton* FlyNowButton() const { return m_flyNow; }     // LMDButton6

    TPageHost* PageHost() const { return m_host; }
    QWidget* CurrentPage() const { return m_currentPage; }
    QWidget* ClientArea() const { return m_client; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    TProportionalScaler* PanelScaler() const { return m_elasticForm; }
    void SetShowAboutBox(TShowAboutBox show) { m_showAboutBox = std::move(show); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void OpenPage(const TPageFactory& factory);
    void LMDButton4Click();
    void LMDButton3Click();
    void LMDButton6Click();
    void LMDButton2Click();
    void LMDButton5Click();
    void LMDButton1Click();
    void LMDButton7Click();
    void About1Click();
    void FormClose();
    void ElasticForm1AfterResize();
    void FitResourceLabel();

    const TInstallContext& m_install;
    QSize& m_pageHostSize;
    TPages m_pages;
    TShowAboutBox m_showAboutBox = ShowAboutBox;

    QMenuBar* m_menuBar;
    QAction* m_about1;
    QWidget* m_client;
    TButton* m_gameplay;
    TButton* m_graphics;
    TButton* m_flyNow;
    TButton* m_sound;
    TButton* m_launch;
    TButton* m_exit;
    TPageHost* m_host;
    TButton* m_checkResources;
    TLabel* m_resources;
    TProportionalScaler* m_elasticForm = nullptr;
    QPointer<QWidget> m_splash;
    QPointer<QWidget> m_currentPage;
};

} // namespace roder
