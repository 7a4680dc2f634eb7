/*
 * Paints a picture stretched over the widget, either a given pixmap or a shared picture fetched
 * again when the size in device pixels changes.
 */
#include "widgets/TBackgroundPicture.h"

#include <QPainter>

namespace roder {

TBackgroundPicture::TBackgroundPicture(const QPixmap& picture, QWidget* parent) : TBackdrop(parent), m_picture(picture)
{
}

TBackgroundPicture::TBackgroundPicture(TPicture picture, QWidget* parent) : TBackdrop(parent), m_shared(picture) {}

void TBackgroundPicture::paintEvent(QPaintEvent*)
{
    if (m_shared) {
        const qreal ratio = devicePixelRatioF();
        // A widget of 400 by 300 at ratio 1.5 needs 600 by 450 pixels.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_picture.size() != pixels) {
            m_picture = SharedPicture(*m_shared, pixels);
            m_picture.setDevicePixelRatio(ratio);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace roder
