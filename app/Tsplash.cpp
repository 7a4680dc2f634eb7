#include "app/Tsplash.h"

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"

namespace roder {

Tsplash::Tsplash(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    resize(DesignSize);
    auto* picture = new TBackgroundPicture(TPicture::Intro, this);
    picture->setObjectName(QStringLiteral("Image1"));
}

Tsplash::~Tsplash()
{
    // The first page opened ends the splash page, long after the intro went for good: nothing
    // shows the intro's picture again.
    ForgetPicture(TPicture::Intro);
}

} // namespace roder
