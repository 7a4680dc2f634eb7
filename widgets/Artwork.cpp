/*
 * Paints an 800 by 600 vertical gradient, dark brown to pale tan, anew on each call; page
 * backgrounds get it whatever their kind.
 */
#include "widgets/Artwork.h"

#include <QLinearGradient>
#include <QPainter>

namespace roder {

QPixmap IntroPicture()
{
    QPixmap picture(800, 600);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(92, 70, 46));
    sky.setColorAt(1, QColor(226, 196, 150));
    painter.fillRect(picture.rect(), sky);
    return picture;
}

QPixmap PageBackground(TBackgroundKind)
{
    return IntroPicture();
}

} // namespace roder
