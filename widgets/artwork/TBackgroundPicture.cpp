#include "widgets/artwork/TBackgroundPicture.h"

#include <QPainter>

namespace roder {

TBackgroundPicture::TBackgroundPicture(const QPixmap& picture, QWidget* parent) : TBackdrop(parent), m_picture(picture)
{
}

void TBackgroundPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace roder
