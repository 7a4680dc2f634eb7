#pragma once
// The shared copies of the program's pictures: each is drawn once, when first asked for, and
// shared by every window that shows it; other sizes are scaled from the drawn one. A thread of
// its own draws pictures ahead of their use; the cache waits for it when it goes.
#include <QImage>
#include <QSize>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "widgets/artwork/Artwork.h"

namespace roder {

class TPictureCache {
public:
    TPictureCache();
    ~TPictureCache();
    TPictureCache(const TPictureCache&) = delete;
    TPictureCache& operator=(const TPictureCache&) = delete;

    // The shared picture at the given size in device pixels.
    QImage Picture(TPicture picture, QSize size);
    // Draws these pictures, at these sizes, on the drawing thread, in this order; what asks
    // for one of them meanwhile waits for it, or draws it first.
    void DrawAhead(std::vector<std::pair<TPicture, QSize>> pictures);
    // Lets the shared copy go once no window will show the picture again (the intro's, once the
    // intro and the splash page are gone); it goes when the last window holding it lets it go.
    void Forget(TPicture picture);
    // How often the picture has been drawn by this cache (once, unless forgotten).
    int Draws(TPicture picture);
    // Waits for the drawing thread, then lets every picture go.
    void Clear();

private:
    // Per kind: the picture as drawn, and a copy scaled to the size last asked for when that
    // is another size (the splash page beside the intro, pages in the panel's host). The drawn
    // one is let go once only the scaled one is in use, and drawn again should its size be
    // asked for. Each is held by its lock while it is drawn: the drawing thread and the UI
    // thread never draw the same picture twice, and a page that needs one being drawn waits.
    struct TCached {
        std::mutex lock;
        QImage drawn;
        QImage scaled;
        int draws = 0;
    };
    TCached& Cached(TPicture picture) { return m_cached[static_cast<std::size_t>(picture)]; }

    std::array<TCached, PictureCount> m_cached;
    std::atomic<bool> m_ending{false};
    QThreadPool m_thread;
};

} // namespace roder
