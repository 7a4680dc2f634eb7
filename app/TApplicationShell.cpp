#include "app/TApplicationShell.h"

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Tsplash.h"

namespace roder {

template <typename TWindow> TWindow* TApplicationShell::Keep(TWindow* window)
{
    m_windows.emplace_back(window);
    return window;
}

TApplicationShell::TApplicationShell(std::string gameFolder, TServices services, TWindowFactories factories,
                                     int introInterval)
    : m_services(std::move(services)), m_factories(std::move(factories))
{
    m_context.install = &m_install;
    m_context.services = &m_services;
    m_context.pageHostSize = &m_pageHostSize;

    m_intro = Keep(new TForm3(m_services, introInterval));
    m_welcome = Keep(new TForm1(m_install, m_services, std::move(gameFolder)));
    Keep(m_factories.graphics(m_context));
    auto* splash = Keep(new Tsplash);

    // Every press of a page button makes a fresh page with the context as it stands then.
    TForm2::TPages pages;
    pages.gameplay = [this] { return m_factories.gameplay(m_context); };
    pages.graphics = [this] { return m_factories.graphics(m_context); };
    pages.flyNow = [this] { return m_factories.flyNow(m_context); };
    pages.sound = [this] { return m_factories.sound(m_context); };
    m_panel = Keep(new TForm2(m_install, m_services, m_pageHostSize, splash, std::move(pages)));

    Keep(m_factories.flyNow(m_context));
    Keep(m_factories.sound(m_context));
    Keep(m_factories.gameplay(m_context));
    m_context.missionWindow = Keep(m_factories.mission(m_context));
    m_context.gunnerArcWindow = Keep(m_factories.gunnerArc(m_context));
    m_context.mapIconWindow = Keep(m_factories.mapIcons(m_context));

    m_intro->SetWelcome(m_welcome);
    m_welcome->SetMainPanel(m_panel);
}

TApplicationShell::~TApplicationShell()
{
    // Last made, first gone; the splash page goes with the panel's page host.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete it->data();
}

void TApplicationShell::Start()
{
    m_intro->Open();
}

std::vector<QWidget*> TApplicationShell::Windows() const
{
    std::vector<QWidget*> windows;
    for (const auto& window : m_windows)
        windows.push_back(window.data());
    return windows;
}

} // namespace roder
