// The pictures are drawn at their size, are pictures and not flat fills, come out the same on
// every run, and are drawn once per size however many windows show them.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "widgets/artwork/Artwork.h"
#include "widgets/artwork/TPictureCache.h"

namespace roder {
namespace {

constexpr TPicture kPictures[] = {TPicture::Intro, TPicture::Graphics, TPicture::Gameplay,
                                  TPicture::Sound, TPicture::FlyNow,   TPicture::MapIcons};

int DistinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(Artwork, PicturesHaveTheirSizeAndContentAndComeOutTheSameEachTime)
{
    // The first text a process draws may come out a shade different while its fonts are
    // being set up; every run draws its first title alike, so that one is left out here.
    DrawPicture(TPicture::Intro);
    for (TPicture picture : kPictures) {
        const QImage image = DrawPicture(picture);
        EXPECT_EQ(image.size(), QSize(800, 600));
        EXPECT_GT(DistinctColours(image), 100);
        EXPECT_EQ(image, DrawPicture(picture)) << static_cast<int>(picture);
    }
    // Each page has its own picture.
    EXPECT_NE(DrawPicture(TPicture::Graphics), DrawPicture(TPicture::Sound));
}

// Kept at a byte a pixel, a picture stays as close to its drawing as a 16-bit copy would be:
// the mean error no larger, no pixel far off.
TEST(Artwork, CompactPicturesKeepTheirColours)
{
    auto errors = [](const QImage& drawn, const QImage& kept) {
        const QImage copy = kept.convertToFormat(QImage::Format_RGB32);
        double squares = 0;
        int largest = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = copy.pixel(x, y);
                for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    squares += d * d;
                    largest = std::max(largest, std::abs(d));
                }
            }
        return std::pair(squares / (drawn.width() * drawn.height() * 3.0), largest);
    };
    for (TPicture picture : kPictures) {
        const QImage drawn = DrawPicture(picture).convertToFormat(QImage::Format_RGB32);
        const QImage compact = CompactPicture(drawn);
        EXPECT_EQ(compact.format(), QImage::Format_Indexed8);
        EXPECT_LE(compact.colorCount(), 256);
        EXPECT_EQ(compact, CompactPicture(drawn)); // the same on every run
        const auto [compactMean, compactLargest] = errors(drawn, compact);
        const auto [sixteenMean, sixteenLargest] = errors(drawn, drawn.convertToFormat(QImage::Format_RGB16));
        EXPECT_LE(compactMean, sixteenMean) << static_cast<int>(picture);
        EXPECT_LE(compactLargest, 32) << static_cast<int>(picture);
    }
}

// The numbers behind every picture are our own arithmetic, so they are fixed on every
// platform and standard library.
TEST(Artwork, GeneratorAndGrainAreFixed)
{
    TRandom random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4u);
    const double unit = random.Unit();
    EXPECT_GE(unit, 0.0);
    EXPECT_LT(unit, 1.0);

    const std::vector<std::int8_t> tile = NoiseTile(5);
    ASSERT_EQ(tile.size(), static_cast<std::size_t>(NoiseTileSize * NoiseTileSize));
    const double mean = std::accumulate(tile.begin(), tile.end(), 0.0) / static_cast<double>(tile.size());
    double spread = 0;
    for (int n : tile)
        spread += (n - mean) * (n - mean);
    spread = std::sqrt(spread / static_cast<double>(tile.size()));
    EXPECT_NEAR(mean, 0, 0.1);
    EXPECT_NEAR(spread, 5, 0.6);      // truncation toward zero narrows it a little
    std::uint32_t hash = 2166136261u; // FNV-1a over the tile
    for (std::int8_t n : tile)
        hash = (hash ^ static_cast<std::uint8_t>(n)) * 16777619u;
    EXPECT_EQ(hash, 0xF99DC7B0u) << std::hex << hash;
}

TEST(Artwork, ASharedPictureIsDrawnOnceAndScaledForOtherSizes)
{
    TPictureCache cache;
    const QImage first = cache.Picture(TPicture::FlyNow, QSize(800, 600));
    const QImage second = cache.Picture(TPicture::FlyNow, QSize(800, 600));
    EXPECT_EQ(cache.Draws(TPicture::FlyNow), 1);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());  // one picture in memory
    EXPECT_EQ(first.format(), QImage::Format_RGB32); // drawn without a pass through a colour table
    EXPECT_EQ(first, CompactPicture(DrawPicture(TPicture::FlyNow)).convertToFormat(QImage::Format_RGB32));

    const QImage larger = cache.Picture(TPicture::FlyNow, QSize(1000, 750));
    EXPECT_EQ(larger.size(), QSize(1000, 750));
    EXPECT_EQ(cache.Picture(TPicture::FlyNow, QSize(1000, 750)).cacheKey(), larger.cacheKey());
    EXPECT_EQ(cache.Picture(TPicture::FlyNow, QSize(800, 600)).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.Draws(TPicture::FlyNow), 1);

    // Cleared, it is cold: the next ask draws the picture again.
    cache.Clear();
    EXPECT_EQ(cache.Draws(TPicture::FlyNow), 0);
    EXPECT_NE(cache.Picture(TPicture::FlyNow, QSize(800, 600)).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.Draws(TPicture::FlyNow), 1);
}

} // namespace
} // namespace roder
