/*
 * Fills the makers with lambdas that each build one concrete page or window from the context
 * passed in, so callers need only the function objects, not these classes.
 */
#include "app/TWindowFactories.h"

#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"

namespace roder {

TWindowFactories TWindowFactories::Default()
{
    TWindowFactories f;
    // Every call constructs a new object; nothing is cached or shared between calls.
    f.graphics = [](const TPageContext& c) { return new TForm4(c); };
    f.flyNow = [](const TPageContext& c) { return new TfFlyNow(c); };
    f.sound = [](const TPageContext& c) { return new TfMusic(c); };
    f.gameplay = [](const TPageContext& c) { return new Tfgameplay(c); };
    f.mission = [](const TPageContext& c) { return new TForm5(c); };
    f.gunnerArc = [](const TPageContext& c) { return new TForm6(c); };
    f.mapIcons = [](const TPageContext& c) { return new TForm8(c); };
    return f;
}

} // namespace roder
