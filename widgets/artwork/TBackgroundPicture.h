#pragma once
// A picture stretched over its whole parent, behind all controls. Given one of the program's
// pictures, it takes the shared copy at its own size from the cache when it is painted, so a
// window that is never shown never draws its picture, and lets it go while hidden; with no
// cache it draws the picture itself.
#include <QImage>
#include <QPixmap>

#include <optional>

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TBackdrop.h"
#include "widgets/artwork/TPictureCache.h"

namespace roder {

class TBackgroundPicture : public TBackdrop {
    Q_OBJECT
public:
    TBackgroundPicture(const QPixmap& picture, QWidget* parent);
    TBackgroundPicture(TPicture picture, TPictureCache* cache, QWidget* parent);

    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<TPicture> m_shared;
    TPictureCache* m_cache = nullptr;
    QImage m_picture;
};

} // namespace roder
