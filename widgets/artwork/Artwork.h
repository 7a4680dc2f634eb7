#pragma once
// The program's pictures, drawn by code: the intro picture (also the splash page) and one
// background per settings page and separate window. Each is drawn once, when first asked for,
// and shared by every window that shows it; other sizes are scaled from the drawn one.
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <utility>
#include <vector>

namespace roder {

enum class TPicture { Intro, Graphics, Gameplay, Sound, FlyNow, MapIcons };
constexpr int PictureCount = 6;

// The shared picture at the given size in device pixels.
QImage SharedPicture(TPicture picture, QSize size);
// Draws these shared pictures, at these sizes, on another thread, in this order; what asks
// for one of them meanwhile waits for it, or draws it first.
void DrawPicturesAhead(std::vector<std::pair<TPicture, QSize>> pictures);
// Lets the shared copy go once no window will show the picture again (the intro's, once the
// intro and the splash page are gone); it goes when the last window holding it lets it go.
void ForgetPicture(TPicture picture);
// How often the shared picture has been drawn in this process (once, unless forgotten).
int PictureDraws(TPicture picture);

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
