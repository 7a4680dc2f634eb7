#include "widgets/artwork/TBackgroundPicture.h"

#include <QPainter>

namespace roder {

TBackgroundPicture::TBackgroundPicture(const QPixmap& picture, QWidget* parent)
    : TBackdrop(parent), m_picture(picture.toImage())
{
    // An opaque picture hides all behind it: Qt then paints nothing there.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.hasAlphaChannel());
}

TBackgroundPicture::TBackgroundPicture(TPicture picture, TPictureCache* cache, QWidget* parent)
    : TBackdrop(parent), m_shared(picture), m_cache(cache)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the program's pictures have no transparent parts
}

void TBackgroundPicture::paintEvent(QPaintEvent*)
{
    if (m_shared) {
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_picture.size() != pixels) {
            m_picture = m_cache
                            ? m_cache->Picture(*m_shared, pixels)
                            : DrawPicture(*m_shared).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_picture.setDevicePixelRatio(ratio);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

void TBackgroundPicture::hideEvent(QHideEvent* event)
{
    TBackdrop::hideEvent(event);
    if (m_shared && m_cache)
        m_picture = QImage(); // the shared copy, or a fresh one, is taken again when next painted
}

} // namespace roder
