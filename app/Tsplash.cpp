#include "app/Tsplash.h"

#include "widgets/artwork/TBackgroundPicture.h"

namespace roder {

Tsplash::Tsplash(TPictureCache* pictures, QWidget* parent) : QWidget(parent), m_pictures(pictures)
{
    setObjectName(QStringLiteral("splash"));
    resize(DesignSize);
    auto* picture = new TBackgroundPicture(TPicture::Intro, pictures, this);
    picture->setObjectName(QStringLiteral("Image1"));
}

Tsplash::~Tsplash()
{
    // The first page opened ends the splash page, long after the intro went for good: nothing
    // shows the intro's picture again.
    if (m_pictures)
        m_pictures->Forget(TPicture::Intro);
}

} // namespace roder
