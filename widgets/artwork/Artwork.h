#pragma once
// The program's pictures, drawn by code: the intro picture (also the splash page) and one
// background per settings page and separate window. The shared copies that windows show are
// kept in TPictureCache.
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <vector>

namespace roder {

enum class TPicture { Intro, Graphics, Gameplay, Sound, FlyNow, MapIcons };
constexpr int PictureCount = 6;

// The picture drawn anew, 800 x 600; the same on every run.
QImage DrawPicture(TPicture picture);

// The picture in 256 colours chosen for it (median cut), a byte a pixel: the colours shared
// pictures are kept in (at 32 bits a pixel, which Qt draws without a pass through the colour
// table); it comes closer to the original than 16 bits a pixel.
QImage CompactPicture(const QImage& picture);

// The generator the pictures are drawn with: the same numbers on every platform and library.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next();
    double Unit(); // in [0, 1)

private:
    std::uint64_t m_state;
};

// The film grain: a square of near-normal noise with the given spread, laid over a picture.
constexpr int NoiseTileSize = 128;
std::vector<std::int8_t> NoiseTile(double grain);

} // namespace roder
