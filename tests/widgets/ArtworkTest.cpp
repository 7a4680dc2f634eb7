// The pictures are drawn at their size and are pictures, not flat fills.
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include "widgets/artwork/Artwork.h"

namespace roder {
namespace {

int DistinctColours(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(Artwork, PicturesHaveTheirSizeAndContent)
{
    const QPixmap intro = IntroPicture();
    EXPECT_EQ(intro.size(), QSize(800, 600));
    EXPECT_GT(DistinctColours(intro), 100);
    for (auto kind : {TBackgroundKind::Graphics, TBackgroundKind::Gameplay, TBackgroundKind::Sound,
                      TBackgroundKind::FlyNow, TBackgroundKind::MapIcons}) {
        const QPixmap background = PageBackground(kind);
        EXPECT_EQ(background.size(), QSize(800, 600));
        EXPECT_GT(DistinctColours(background), 100);
    }
    // Each page has its own picture.
    EXPECT_NE(PageBackground(TBackgroundKind::Graphics).toImage(), PageBackground(TBackgroundKind::Sound).toImage());
}

} // namespace
} // namespace roder
