#include "widgets/artwork/TPictureCache.h"

#include <QCoreApplication>

namespace roder {

TPictureCache::TPictureCache()
{
    m_thread.setMaxThreadCount(1);
}

TPictureCache::~TPictureCache()
{
    m_ending = true; // what is queued is not drawn
    m_thread.waitForDone();
}

QImage TPictureCache::Picture(TPicture picture, QSize size)
{
    // Kept in 256 colours of their own, at 32 bits a pixel: the format the screen takes as it
    // is, where a byte a pixel cost every paint a pass through the colour table. The intro's
    // picture is on the way to the first paint and let go a few seconds later: it is spared
    // the colour search and kept at 16 bits. The others stay for the run.
    auto keep = [picture](const QImage& image) {
        return picture == TPicture::Intro ? image.convertToFormat(QImage::Format_RGB16)
                                          : CompactPicture(image).convertToFormat(QImage::Format_RGB32);
    };
    TCached& cached = Cached(picture);
    const std::lock_guard<std::mutex> hold(cached.lock);
    if (!cached.scaled.isNull() && cached.scaled.size() == size)
        return cached.scaled;
    if (cached.drawn.isNull()) {
        cached.drawn = keep(DrawPicture(picture));
        ++cached.draws;
    }
    if (size == cached.drawn.size())
        return cached.drawn;
    cached.scaled = keep(cached.drawn.convertToFormat(QImage::Format_RGB32)
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // Nothing shows the drawn size (pages in a smaller host): keep only the copy in use.
    if (cached.drawn.isDetached())
        cached.drawn = QImage();
    return cached.scaled;
}

void TPictureCache::DrawAhead(std::vector<std::pair<TPicture, QSize>> pictures)
{
    // Off the UI thread, which stays free for the player's input meanwhile.
    m_thread.start([this, pictures = std::move(pictures)] {
        for (const auto& [picture, size] : pictures) {
            if (m_ending || QCoreApplication::closingDown())
                return;
            Picture(picture, size);
        }
    });
}

void TPictureCache::Forget(TPicture picture)
{
    TCached& cached = Cached(picture);
    const std::lock_guard<std::mutex> hold(cached.lock);
    cached.drawn = QImage();
    cached.scaled = QImage();
}

int TPictureCache::Draws(TPicture picture)
{
    TCached& cached = Cached(picture);
    const std::lock_guard<std::mutex> hold(cached.lock);
    return cached.draws;
}

void TPictureCache::Clear()
{
    m_thread.waitForDone();
    for (TCached& cached : m_cached) {
        const std::lock_guard<std::mutex> hold(cached.lock);
        cached.drawn = QImage();
        cached.scaled = QImage();
        cached.draws = 0;
    }
}

} // namespace roder
