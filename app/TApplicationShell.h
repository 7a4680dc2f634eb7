#pragma once
// The start-up sequence: the install context, the page host size and the eleven windows,
// made hidden in their fixed order and linked (the four settings pages among them are let go
// once made: the panel makes fresh ones); Start() shows the intro. The program itself
// starts with the intro first: the intro is made and shown at once, and the other ten windows
// are made once it has been painted, so the player sees it while the rest is built.
#include <QPointer>
#include <QSize>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "app/TForm3.h"
#include "app/TWindowFactories.h"
#include "gamefiles/TInstallContext.h"
#include "services/Services.h"
#include "widgets/artwork/TDrawingCaches.h"
#include "widgets/forms/TPageContext.h"

namespace roder {

class TForm1;
class TForm2;

class TApplicationShell {
public:
    enum class TStart {
        AllWindowsFirst, // the eleven windows made by the constructor; Start() shows the intro
        IntroFirst,      // the constructor shows the intro; the others follow its first paint
    };

    // gameFolder: where the program lives (ProgramFolder()), with its trailing separator.
    TApplicationShell(std::string gameFolder, TServices services,
                      TWindowFactories factories = TWindowFactories::Default(),
                      int introInterval = TForm3::IntroInterval, TStart start = TStart::AllWindowsFirst);
    ~TApplicationShell();
    TApplicationShell(const TApplicationShell&) = delete;
    TApplicationShell& operator=(const TApplicationShell&) = delete;

    void Start();
    // All eleven windows made (at once with AllWindowsFirst).
    bool Complete() const { return m_panel != nullptr; }

    TForm3* Intro() const { return m_intro; }
    TForm1* Welcome() const { return m_welcome; }
    TForm2* MainPanel() const { return m_panel; }
    // The windows kept, in the order they were made (the splash page drops out once the first
    // page has replaced it); the four settings pages made at start are not kept.
    std::vector<QWidget*> Windows() const;
    // Class and object name of all eleven, in the order they were made.
    const std::vector<std::pair<QString, QString>>& Made() const { return m_made; }

    const TInstallContext& Install() const { return m_install; }
    const QSize& PageHostSize() const { return m_pageHostSize; }
    const TPageContext& PageContext() const { return m_context; }
    const TServices& Services() const { return m_services; }
    // What this run keeps drawn; Clear() it for a first open again.
    TDrawingCaches& Caches() { return m_caches; }

private:
    template <typename TWindow> TWindow* Keep(TWindow* window);
    void MakeAndLetGo(QWidget* page);
    void MakeTheOtherWindows();
    void DrawPicturesAheadOfUse();

    TDrawingCaches m_caches; // first made, last gone: the windows draw from it
    TInstallContext m_install;
    TServices m_services;
    QSize m_pageHostSize{0, 0};
    TPageContext m_context;
    TWindowFactories m_factories;
    std::string m_gameFolder;
    std::vector<QPointer<QWidget>> m_windows;
    std::vector<std::pair<QString, QString>> m_made;
    TForm3* m_intro = nullptr;
    TForm1* m_welcome = nullptr;
    TForm2* m_panel = nullptr;
};

} // namespace roder
