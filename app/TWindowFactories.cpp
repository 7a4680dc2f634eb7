#include "app/TWindowFactories.h"

#include "widgets/TPage.h"

namespace roder {

namespace {

template <typename TWindow> TWindow* Named(TWindow* window, const char* objectName)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromLatin1(objectName));
    return window;
}

} // namespace

TWindowFactories TWindowFactories::Default()
{
    TWindowFactories f;
    f.graphics = [](const TPageContext& c) { return Named(new TPage(*c.services), "Form4"); };
    f.flyNow = [](const TPageContext& c) { return Named(new TPage(*c.services), "fFlyNow"); };
    f.sound = [](const TPageContext& c) { return Named(new TPage(*c.services), "fMusic"); };
    f.gameplay = [](const TPageContext& c) { return Named(new TPage(*c.services), "fgameplay"); };
    f.mission = [](const TPageContext& c) { return Named(new TTopLevelWindow(*c.services), "Form5"); };
    f.gunnerArc = [](const TPageContext& c) { return Named(new TTopLevelWindow(*c.services), "Form6"); };
    f.mapIcons = [](const TPageContext& c) { return Named(new TTopLevelWindow(*c.services), "Form8"); };
    return f;
}

} // namespace roder
