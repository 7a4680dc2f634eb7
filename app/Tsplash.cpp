#include "app/Tsplash.h"

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackgroundPicture.h"

namespace roder {

Tsplash::Tsplash(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    resize(DesignSize);
    auto* picture = new TBackgroundPicture(IntroPicture(), this);
    picture->setObjectName(QStringLiteral("Image1"));
}

} // namespace roder
