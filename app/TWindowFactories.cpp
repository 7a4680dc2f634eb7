#include "app/TWindowFactories.h"

#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patches/ui/TForm5.h"
#include "patches/ui/TForm6.h"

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
    f.graphics = [](const TPageContext& c) { return Named(new TForm4(c), "Form4"); };
    f.flyNow = [](const TPageContext& c) { return Named(new TfFlyNow(c), "fFlyNow"); };
    f.sound = [](const TPageContext& c) { return Named(new TfMusic(c), "fMusic"); };
    f.gameplay = [](const TPageContext& c) { return Named(new Tfgameplay(c), "fgameplay"); };
    f.mission = [](const TPageContext& c) { return Named(new TForm5(c), "Form5"); };
    f.gunnerArc = [](const TPageContext& c) { return Named(new TForm6(c), "Form6"); };
    f.mapIcons = [](const TPageContext& c) { return Named(new TForm8(c), "Form8"); };
    return f;
}

} // namespace roder
