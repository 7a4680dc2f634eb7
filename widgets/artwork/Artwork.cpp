/*
 * Paints the program's pictures in code and can reduce a picture to at most 256 colours.
 * DrawPicture chooses DrawIntro or DrawBackground, which build a scene on a canvas from back to
 * front and then run Finish over its pixels. Page backgrounds go through Lighten last, so that the
 * corners Finish darkens are lifted too. Seeded TRandom generators place clouds, fields and map
 * details, and their numbers are consumed in sequence, so one draw more or less changes what the
 * same generator places afterwards. CompactPicture is a separate step that no drawing function
 * here calls.
 */
#include "widgets/artwork/Artwork.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "widgets/controls/DesignSize.h"

namespace roder {

namespace {

// Many positions below, such as the compass rose at (700, 500) or the biplanes, are plain numbers
// laid out for this canvas. They do not follow if the design size changes.
constexpr int Width = kDesignSize.width();
constexpr int Height = kDesignSize.height();

// Everything is drawn from fixed seeds with a generator and distribution of our own (the
// standard library's distributions differ between implementations), so a picture is the
// same on every run and every build.
double Uniform(TRandom& random, double low, double high)
{
    // Unit() lies in 0 to just under 1, so the result runs from low up to high. Each call uses up
    // one number of the generator.
    return low + (high - low) * random.Unit();
}

// The colours of one sky scene. The silhouette's alpha sets how strongly a biplane stands out: 240
// on the intro, 60 to 90 on the page backgrounds.
struct TPalette {
    QColor skyTop;
    QColor skyHorizon;
    QColor sun;
    QColor cloud;
    QColor ground;
    QColor silhouette;
};

void PaintSky(QPainter& painter, const TPalette& palette, double horizon, QPointF sun)
{
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, palette.skyTop);
    sky.setColorAt(1, palette.skyHorizon);
    // The sky reaches one pixel past the horizon, and PaintGround later covers that strip, so no
    // gap is left where the two meet.
    painter.fillRect(QRectF(0, 0, Width, horizon + 1), sky);

    QRadialGradient glow(sun, 260);
    QColor inner = palette.sun;
    QColor outer = palette.sun;
    inner.setAlpha(170);
    outer.setAlpha(0);
    glow.setColorAt(0, inner);
    // The glow keeps its full strength out to 0.12 of the radius, about 31 pixels, which makes the
    // sun's disc. From there it fades to clear at 260 pixels.
    glow.setColorAt(0.12, inner);
    glow.setColorAt(1, outer);
    painter.fillRect(QRectF(0, 0, Width, horizon + 1), glow);
}

// Cumulus banks: puffs with a flat base, painted at a quarter of the size and enlarged,
// which blurs them into soft clouds. Lit from above, shaded underneath.
void PaintClouds(QPainter& painter, TRandom& random, const QColor& colour, int banks, double top, double bottom)
{
    // The caller's top and bottom are in canvas pixels. Everything drawn on the layer is divided
    // by Reduction, and the final drawImage scales it back up.
    constexpr int Reduction = 4;
    QImage layer(Width / Reduction, Height / Reduction, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter cloud(&layer);
        cloud.setRenderHint(QPainter::Antialiasing);
        cloud.setPen(Qt::NoPen);
        for (int i = 0; i < banks; ++i) {
            const double baseY = Uniform(random, top, bottom) / Reduction;
            // 0 for a bank at the top of the band, 1 at the bottom. Lower banks are drawn up to
            // three times as large (factor 1.5 against 0.5). The max avoids a division by zero
            // when the band has no height.
            const double depth = (baseY * Reduction - top) / std::max(1.0, bottom - top);
            const double width = Uniform(random, 160, 340) * (0.5 + depth) / Reduction;
            const double height = Uniform(random, 26, 46) * (0.5 + depth) / Reduction;
            const double centreX = Uniform(random, -40, Width + 40) / Reduction;
            cloud.save();
            // Cutting the puffs off just below the base line gives the bank its flat underside.
            cloud.setClipRect(QRectF(0, 0, layer.width(), baseY + height * 0.15));
            const int puffs = std::max(6, static_cast<int>(width / 2.5));
            // The first pass lays down the darker shade, set slightly lower; the second puts the
            // lit colour over it.
            for (int pass = 0; pass < 2; ++pass) {
                // Seeded from the bank's index and created anew in each pass, so both passes get
                // the same puffs and the light ones sit on their own shadows. Drawing from the
                // shared generator here would scatter them apart.
                TRandom shape(static_cast<std::uint32_t>(i * 131 + 7));
                for (int p = 0; p < puffs; ++p) {
                    const double t = Uniform(shape, -1, 1);
                    // Puffs shrink towards the ends of the bank: at t = 0 the last factor is 1, at
                    // t = 1 or -1 it is 0.45.
                    const double r = Uniform(shape, 0.5, 0.9) * height * (1.0 - 0.55 * t * t);
                    const QPointF at(centreX + t * width / 2, baseY - r * Uniform(shape, 0.1, 0.7));
                    QColor fill = pass == 0 ? colour.darker(128) : colour;
                    fill.setAlpha(pass == 0 ? 170 : 150);
                    QColor edge = fill;
                    edge.setAlpha(0);
                    // In the light pass the gradient's centre sits above the puff's centre, so the
                    // fill fades out towards the bottom and lets the shade below show.
                    QRadialGradient puff(at - QPointF(0, pass == 0 ? 0 : r * 0.35), r);
                    puff.setColorAt(0, fill);
                    puff.setColorAt(0.7, fill);
                    puff.setColorAt(1, edge);
                    cloud.setBrush(puff);
                    cloud.drawEllipse(pass == 0 ? at + QPointF(0, r * 0.2) : at, r, r * (pass == 0 ? 0.9 : 1.0));
                }
            }
            cloud.restore();
        }
    }
    painter.save();
    // Smooth scaling does the blurring; without it the enlarged layer would show as 4 by 4 blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, Width, Height), layer);
    painter.restore();
}

// Distant fields seen from the air: a patchwork of strips fading into haze.
void PaintGround(QPainter& painter, TRandom& random, const TPalette& palette, double horizon)
{
    QLinearGradient land(0, horizon, 0, Height);
    land.setColorAt(0, palette.skyHorizon.darker(115));
    land.setColorAt(0.25, palette.ground);
    land.setColorAt(1, palette.ground.darker(170));
    painter.fillRect(QRectF(0, horizon, Width, Height - horizon), land);

    // Fields in perspective: furrow lines run to a vanishing point above the horizon.
    painter.save();
    painter.setClipRect(QRectF(0, horizon, Width, Height - horizon));
    painter.setPen(Qt::NoPen);
    // Placed above the horizon so that the furrows have not yet met where the land begins.
    const QPointF vanish(Width / 2.0, horizon - 60);
    std::vector<double> columns;
    // The columns are x positions at the bottom edge and start far outside the canvas, because
    // they draw together towards the horizon and must still cover its full width there.
    for (double b = -2600; b < Width + 2600; b += Uniform(random, 90, 260))
        columns.push_back(b);
    std::vector<double> rows;
    // The power crowds the rows towards the horizon: f = 0.1 gives about 0.016 of the depth, f =
    // 0.5 about 0.29. The first row lies exactly on the horizon.
    for (double f = 0; f < 1.0; f += Uniform(random, 0.035, 0.09))
        rows.push_back(horizon + std::pow(f, 1.8) * (Height - horizon + 40));
    // The loop stops at a random point short of the end, so this row closes the patchwork below
    // the canvas edge.
    rows.push_back(Height + 40);
    // Follows a column from its x at the bottom edge towards the vanishing point. At y = Height
    // the fraction is 1 and gives bottomX back. With 140 pixels of ground it is 60 / 200 = 0.3 at
    // the horizon, so a column 1000 pixels from the centre is 300 from it there.
    auto xAt = [&](double bottomX, double y) {
        return vanish.x() + (bottomX - vanish.x()) * (y - vanish.y()) / (Height - vanish.y());
    };
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            // A factor under 100 makes QColor::darker lighten instead, so fields come out on both
            // sides of the ground colour.
            QColor field = palette.ground.darker(static_cast<int>(Uniform(random, 80, 150)));
            field.setAlpha(150);
            painter.setBrush(field);
            const double y0 = rows[r], y1 = rows[r + 1];
            painter.drawPolygon(QPolygonF({QPointF(xAt(columns[c], y0), y0), QPointF(xAt(columns[c + 1], y0), y0),
                                           QPointF(xAt(columns[c + 1], y1), y1), QPointF(xAt(columns[c], y1), y1)}));
        }
    }
    // Hedgerows along some of the field edges.
    painter.setPen(QPen(palette.ground.darker(190), 1.2));
    for (std::size_t c = 0; c < columns.size(); c += 3)
        painter.drawLine(QPointF(xAt(columns[c], horizon), horizon), QPointF(columns[c], Height));
    painter.restore();

    // The mist is clear at both ends and strongest at 0.35 of its 80 pixels, 8 pixels below the
    // horizon, which hides the hard line between sky and land.
    QLinearGradient haze(0, horizon - 20, 0, horizon + 60);
    QColor mist = palette.skyHorizon;
    mist.setAlpha(0);
    haze.setColorAt(0, mist);
    mist.setAlpha(160);
    haze.setColorAt(0.35, mist);
    mist.setAlpha(0);
    haze.setColorAt(1, mist);
    painter.fillRect(QRectF(0, horizon - 20, Width, 80), haze);
}

// A biplane seen from the side, nose to the right; 100 units from propeller to rudder.
void PaintBiplaneShape(QPainter& painter, QPointF at, double scale, double angle, const QColor& colour)
{
    painter.save();
    // The shape is drawn around its own origin in its own units, with y pointing down. Scaling
    // comes last here, so it applies to the shape first and thickens the pens as well. A positive
    // angle turns clockwise and lowers the nose; the intro's -8 raises it.
    painter.translate(at);
    painter.rotate(angle);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);

    QPainterPath body;
    body.moveTo(44, -6);
    body.cubicTo(46, -3, 46, 3, 44, 6);
    body.lineTo(30, 8);
    body.cubicTo(0, 8, -30, 4, -50, 1);
    body.lineTo(-50, -2);
    body.cubicTo(-30, -5, 0, -9, 30, -8);
    body.closeSubpath();
    painter.drawPath(body);

    // Fin and rudder, tailplane.
    QPainterPath fin;
    fin.moveTo(-36, -3);
    fin.cubicTo(-42, -12, -48, -17, -53, -17);
    fin.cubicTo(-57, -17, -56, -8, -52, -1);
    fin.closeSubpath();
    painter.drawPath(fin);
    painter.drawEllipse(QPointF(-45, 0), 11, 2.2);

    // Wings: thin cambered sections, the upper one staggered forward.
    auto wing = [&](double x, double y, double chord) {
        QPainterPath w;
        w.moveTo(x + chord, y);
        w.cubicTo(x + chord - 2, y - 3.5, x + 4, y - 3.5, x, y - 0.5);
        w.cubicTo(x + 4, y + 1.5, x + chord - 4, y + 1.5, x + chord, y);
        painter.drawPath(w);
    };
    wing(-6, -26, 36);
    wing(-10, 7, 33);

    QPen strut(colour, 1.8);
    painter.setPen(strut);
    painter.drawLine(QPointF(2, -26), QPointF(-2, 7));
    painter.drawLine(QPointF(22, -26), QPointF(18, 7));
    painter.drawLine(QPointF(12, -26), QPointF(14, -8)); // cabane
    painter.drawLine(QPointF(20, -26), QPointF(24, -8));
    painter.setPen(QPen(colour, 0.7));
    painter.drawLine(QPointF(2, -26), QPointF(18, 7)); // bracing wires
    painter.drawLine(QPointF(22, -26), QPointF(-2, 7));

    // Undercarriage and wheel.
    painter.setPen(QPen(colour, 1.6));
    painter.drawLine(QPointF(22, 7), QPointF(27, 21));
    painter.drawLine(QPointF(34, 7), QPointF(27, 21));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(27, 22), 6, 6);
    painter.drawEllipse(QPointF(-48, 3), 1.8, 1.8); // tail skid

    // Pilot, and the blur of the propeller.
    painter.drawEllipse(QPointF(6, -10.5), 3.4, 3.4);
    QColor blur = colour;
    // Replaces whatever alpha the colour had. When PaintBiplane lays the layer on, this is scaled
    // down once more: with a silhouette of 60 the propeller ends at 80 * 60 / 255, about 19.
    blur.setAlpha(80);
    painter.setBrush(blur);
    painter.drawEllipse(QPointF(47, 0), 1.8, 17);
    painter.restore();
}

// Drawn opaque on a layer, then laid on with the colour's alpha, so parts do not show through each other.
void PaintBiplane(QPainter& painter, QPointF at, double scale, double angle, QColor colour)
{
    // As large as the canvas, so the aircraft's position is the same on the layer as in the
    // picture.
    QImage layer(Width, Height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter plane(&layer);
        plane.setRenderHint(QPainter::Antialiasing);
        // The alpha is kept before the colour is made opaque, and is applied to the finished layer
        // as opacity. The colour is a copy, so the caller's stays as it was.
        const int alpha = colour.alpha();
        colour.setAlpha(255);
        PaintBiplaneShape(plane, at, scale, angle, colour);
        // Painting on the layer has to be finished before the layer is drawn as an image.
        plane.end();
        painter.save();
        painter.setOpacity(alpha / 255.0);
        painter.drawImage(0, 0, layer);
        painter.restore();
    }
}

// Allied roundel: blue, white, red.
void PaintRoundel(QPainter& painter, QPointF at, double radius, int alpha)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QColor rings[] = {QColor(28, 52, 120, alpha), QColor(236, 232, 220, alpha), QColor(170, 30, 30, alpha)};
    // Largest disc first, as each later one is laid over the middle of the one before. A radius of
    // 130 gives discs of 130, about 87 and about 43.
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(rings[i]);
        painter.drawEllipse(at, radius * (3 - i) / 3, radius * (3 - i) / 3);
    }
    painter.restore();
}

// Cross pattée: black arms flaring outward, on a white border.
void PaintCross(QPainter& painter, QPointF at, double size, int alpha)
{
    auto arms = [&](double s) {
        QPainterPath path;
        for (int i = 0; i < 4; ++i) {
            // Mapping applies the turn first and the move second, so each arm swings about the
            // cross's centre and not about the canvas corner.
            QTransform turn;
            turn.translate(at.x(), at.y());
            turn.rotate(90.0 * i);
            QPainterPath arm;
            // The arm points right: 0.28 of the size wide at the centre, widening to the full size
            // at its end.
            arm.moveTo(0, -s * 0.14);
            arm.quadTo(s * 0.55, -s * 0.16, s, -s * 0.5);
            arm.lineTo(s, s * 0.5);
            arm.quadTo(s * 0.55, s * 0.16, 0, s * 0.14);
            arm.closeSubpath();
            path.addPath(turn.map(arm));
        }
        return path.simplified();
    };
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 236, 225, alpha));
    // The border is the same shape 12 percent larger, drawn underneath. At size 120 its arms reach
    // 134.4, so about 14 pixels show past the black ends.
    painter.drawPath(arms(size * 1.12));
    painter.setBrush(QColor(20, 20, 20, alpha));
    painter.drawPath(arms(size));
    painter.restore();
}

// Old-photograph finish: grain from the noise tile, laid over the picture with each tile row
// shifted so that the repeat does not show, and darkened corners.
void Finish(QImage& image, double grain, int vignette)
{
    // The exact grain value is the key. Map entries do not move when others are added, so the
    // reference taken below stays valid.
    static std::map<double, std::vector<std::int8_t>> tiles; // one per grain strength, made once
    auto found = tiles.find(grain);
    if (found == tiles.end())
        found = tiles.emplace(grain, NoiseTile(grain)).first;
    const std::vector<std::int8_t>& tile = found->second;
    // The index is channel + noise + 128. Noise stays within -127 to 127, so indices run from 1 to
    // 510 and fit the 512 entries. Channel 250 with noise 10 reads entry 388, which holds 260
    // limited to 255.
    std::array<std::uint8_t, 256 + 2 * 128> clamped; // channel + noise, offset by 128, clamped
    for (int i = 0; i < static_cast<int>(clamped.size()); ++i)
        clamped[i] = static_cast<std::uint8_t>(std::clamp(i - 128, 0, 255));
    for (int y = 0; y < image.height(); ++y) {
        // Pixels are read as 32-bit QRgb, which the RGB32 canvas provides. The callers let their
        // own painters go out of scope before calling Finish, which writes to the pixels directly
        // and then opens a painter itself.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::int8_t* noise = &tile[static_cast<std::size_t>(y % NoiseTileSize) * NoiseTileSize];
        const int shift = (y / NoiseTileSize) * 53;
        for (int x = 0; x < image.width(); ++x) {
            const int n = noise[(x + shift) % NoiseTileSize] + 128;
            const QRgb p = line[x];
            // One noise value goes to all three channels, so the grain changes brightness and
            // leaves the hue mostly alone.
            line[x] = qRgb(clamped[qRed(p) + n], clamped[qGreen(p) + n], clamped[qBlue(p) + n]);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(Width / 2.0, Height / 2.0), Width * 0.68);
    // Clear out to 0.55 of the radius, about 37 percent of the canvas width from the centre, then
    // darkening to the given alpha.
    shade.setColorAt(0.55, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(20, 10, 0, vignette));
    painter.fillRect(image.rect(), shade);
}

// Lifts the darker parts of a page's picture towards white, so that no part is darker than
// `floor` (relative luminance, 0 to 1): the labels' text reads on every part of it. The lift
// eases in (a smooth maximum of the pixel's luminance and the floor), so the light parts keep
// their shading and the dark ones are not flattened into one tone.
void Lighten(QImage& image, double floor)
{
    // Luminance and the mixing with white need linear light, so the sRGB channel values are
    // decoded through this table and encoded again through the next one. The tables spare a power
    // function for each channel of each pixel.
    std::array<double, 256> linear;
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        linear[static_cast<std::size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    constexpr int Steps = 4096;
    std::array<std::uint8_t, Steps + 1> encoded;
    for (int i = 0; i <= Steps; ++i) {
        const double c = static_cast<double>(i) / Steps;
        const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
        encoded[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::clamp(v * 255 + 0.5, 0.0, 255.0));
    }
    // Limits the value and rounds it to the nearest of the 4096 steps, so the index stays inside
    // the table at both ends.
    auto encode = [&](double c) { return encoded[static_cast<std::size_t>(std::clamp(c, 0.0, 1.0) * Steps + 0.5)]; };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double r = linear[qRed(line[x])], g = linear[qGreen(line[x])], b = linear[qBlue(line[x])];
            const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            // The result is at least the floor. With a floor of 0.16, black rises to 0.16 and 0.8
            // only to about 0.816. With 0.66, everything from about 0.75 up becomes white, which
            // is where the limit of 1 acts.
            const double lifted = std::min(1.0, std::sqrt(luminance * luminance + floor * floor));
            // Mixed with white by the share that brings the luminance up to the lifted one.
            const double k = luminance >= 1 ? 0 : (lifted - luminance) / (1 - luminance);
            line[x] = qRgb(encode(r + (1 - r) * k), encode(g + (1 - g) * k), encode(b + (1 - b) * k));
        }
    }
}

void PaintTitle(QPainter& painter, const QString& title, const QString& subtitle, QPointF at)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(92);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    QPainterPath text;
    text.addText(0, 0, font, title);
    const QRectF box = text.boundingRect();
    // Centres the title on at.x by its drawn outline; at.y is the baseline.
    text.translate(at.x() - box.center().x(), at.y());

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawPath(text.translated(5, 5));
    QLinearGradient gold(0, at.y() - box.height(), 0, at.y());
    gold.setColorAt(0, QColor(255, 238, 190));
    gold.setColorAt(0.55, QColor(214, 160, 70));
    gold.setColorAt(1, QColor(140, 90, 30));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(60, 34, 10), 2));
    painter.drawPath(text);

    QFont small(QStringLiteral("DejaVu Serif"));
    small.setStyleHint(QFont::Serif);
    small.setItalic(true);
    small.setBold(true);
    small.setPixelSize(30);
    small.setLetterSpacing(QFont::PercentageSpacing, 118);
    painter.setFont(small);
    // The subtitle is centred on the whole canvas width, not on at.x, and starts 12 pixels below
    // the title's baseline.
    const QRectF line(0, at.y() + 12, Width, 40);
    painter.setPen(QColor(0, 0, 0, 140));
    painter.drawText(line.translated(2, 2), Qt::AlignHCenter | Qt::AlignTop, subtitle);
    painter.setPen(QColor(250, 236, 200));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, subtitle);
    painter.restore();
}

// A campaign map on old paper: grid, river, roads, the front line, a compass rose.
void PaintMap(QPainter& painter, TRandom& random)
{
    painter.fillRect(QRect(0, 0, Width, Height), QColor(226, 208, 168));
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) { // stains
        const QPointF centre(Uniform(random, 0, Width), Uniform(random, 0, Height));
        const double radius = Uniform(random, 30, 120);
        QRadialGradient stain(centre, radius);
        stain.setColorAt(0, QColor(150, 110, 60, 40));
        stain.setColorAt(1, QColor(150, 110, 60, 0));
        painter.setBrush(stain);
        // Beyond its radius a stain is clear: only the square around it is filled.
        const QRect around = QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)).toAlignedRect();
        painter.drawRect(around.intersected(QRect(0, 0, Width, Height)));
    }
    painter.setPen(QPen(QColor(120, 90, 50, 90), 1));
    for (int x = 0; x <= Width; x += 50)
        painter.drawLine(x, 0, x, Height);
    for (int y = 0; y <= Height; y += 50)
        painter.drawLine(0, y, Width, y);

    // Forests.
    painter.setPen(Qt::NoPen);
    for (int f = 0; f < 7; ++f) {
        const QPointF c(Uniform(random, 40, Width - 40), Uniform(random, 40, Height - 40));
        for (int t = 0; t < 30; ++t) {
            painter.setBrush(QColor(90, 110, 60, 70));
            painter.drawEllipse(c + QPointF(Uniform(random, -45, 45), Uniform(random, -25, 25)), 7, 7);
        }
    }
    // A river.
    QPainterPath river;
    river.moveTo(-10, 120);
    river.cubicTo(200, 60, 260, 320, 430, 300);
    river.cubicTo(600, 280, 640, 480, 810, 520);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 110, 150, 150), 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(river);
    // Roads and villages.
    painter.setPen(QPen(QColor(110, 70, 40, 130), 2, Qt::DashLine));
    painter.drawLine(QPointF(60, 560), QPointF(740, 40));
    painter.drawLine(QPointF(20, 330), QPointF(780, 380));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 60, 40, 150));
    for (int v = 0; v < 12; ++v)
        painter.drawRect(QRectF(Uniform(random, 20, Width - 20), Uniform(random, 20, Height - 20), 7, 7));
    // The front: a jagged trench line with wire.
    QPainterPath front;
    front.moveTo(520, -10);
    // Every 12 pixels the line jumps between 7 left and 7 right of a slow sine curve: x is 473 at
    // y = 0 and about 494 at y = 12. It runs past the edge so that no end is visible.
    for (int y = 0; y <= Height + 20; y += 12)
        front.lineTo(480 + 40 * std::sin(y / 70.0) + ((y / 12) % 2 ? 7 : -7), y);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 30, 30, 170), 3));
    painter.drawPath(front);
    painter.setPen(QPen(QColor(40, 40, 40, 120), 1, Qt::DotLine));
    painter.drawPath(front.translated(-10, 0));

    // Compass rose.
    const QPointF rose(700, 500);
    painter.setPen(QPen(QColor(80, 50, 20, 170), 1.5));
    painter.drawEllipse(rose, 48, 48);
    painter.drawEllipse(rose, 40, 40);
    painter.setBrush(QColor(80, 50, 20, 170));
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        // Even points are the long main ones, odd points the short ones between. Angle 0 points
        // up, because y grows downwards, so the first tip lies under the N.
        const double r = i % 2 ? 30 : 56;
        const QPointF tip = rose + QPointF(std::sin(a) * r, -std::cos(a) * r);
        const QPointF left = rose + QPointF(std::sin(a - 0.3) * 9, -std::cos(a - 0.3) * 9);
        const QPointF right = rose + QPointF(std::sin(a + 0.3) * 9, -std::cos(a + 0.3) * 9);
        painter.drawPolygon(QPolygonF({rose, left, tip, right}));
    }
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QRectF(rose.x() - 10, rose.y() - 80, 20, 20), Qt::AlignCenter, QStringLiteral("N"));
    painter.restore();
}

QImage NewCanvas()
{
    // A new QImage has undefined pixels, hence the fill. The callers rely on the 32-bit format for
    // the pixel loops in Finish and Lighten.
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A page background: the sky scene of the intro, lighter and calmer so that controls read well.
QImage SkyScene(const TPalette& palette, std::uint32_t seed, double horizon, QPointF sun, int cloudBanks)
{
    QImage image = NewCanvas();
    TRandom random(seed);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSky(painter, palette, horizon, sun);
    // Half of the banks go high in the sky before the ground is painted. The rest come after it
    // and reach 10 pixels below the horizon, so low clouds can lie over the skyline.
    PaintClouds(painter, random, palette.cloud, cloudBanks / 2, 40, horizon * 0.55);
    PaintGround(painter, random, palette, horizon);
    PaintClouds(painter, random, palette.cloud, cloudBanks - cloudBanks / 2, horizon * 0.55, horizon + 10);
    return image;
}

QImage DrawIntro()
{
    const TPalette dusk{QColor(58, 40, 26),    QColor(232, 190, 128), QColor(255, 226, 160),
                        QColor(250, 226, 190), QColor(112, 86, 52),   QColor(30, 18, 10, 240)};
    QImage image = SkyScene(dusk, 1917, 430, QPointF(560, 330), 10);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintBiplane(painter, QPointF(540, 300), 2.4, -8, dusk.silhouette);
        PaintBiplane(painter, QPointF(180, 250), 0.8, 6, QColor(40, 26, 14, 200));
        PaintBiplane(painter, QPointF(255, 205), 0.5, 3, QColor(50, 32, 18, 170));
        // Sits on the rear fuselage of the large biplane. It is given in canvas coordinates, so it
        // has to be moved along with the aircraft.
        PaintCross(painter, QPointF(488, 301), 10, 230);
        PaintTitle(painter, QStringLiteral("Korvane"), QStringLiteral("Control Panel"), QPointF(Width / 2.0, 130));
    }
    // Comes after the title, so the lettering takes the same grain and darkened corners as the
    // picture.
    Finish(image, 5, 200);
    return image;
}

QImage DrawBackground(TPicture kind)
{
    // Used by the map only; the sky scenes pass their own seed to SkyScene.
    TRandom random(static_cast<std::uint32_t>(kind) * 97 + 5);
    QImage image = NewCanvas();
    // The darkest a page's picture may be: black text reads at 4:1 and more on every part of it.
    double floor = 0.16;
    switch (kind) {
    case TPicture::Graphics: {
        // A high, pale morning: its green labels and the greyed-out one need a light picture all over.
        const TPalette morning{QColor(150, 190, 232), QColor(222, 230, 232), QColor(250, 236, 196),
                               QColor(255, 255, 252), QColor(188, 192, 150), QColor(60, 70, 90, 60)};
        image = SkyScene(morning, 1915, 470, QPointF(660, 90), 12);
        floor = 0.66;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintBiplane(painter, QPointF(420, 200), 2.0, -4, morning.silhouette);
        break;
    }
    case TPicture::Gameplay: {
        const TPalette khaki{QColor(118, 104, 76),  QColor(222, 206, 168), QColor(255, 240, 200),
                             QColor(246, 236, 214), QColor(124, 112, 70),  QColor(40, 32, 20, 60)};
        image = SkyScene(khaki, 1916, 480, QPointF(200, 120), 10);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintCross(painter, QPointF(400, 280), 120, 34);
        PaintBiplane(painter, QPointF(400, 420), 1.0, 2, khaki.silhouette);
        break;
    }
    case TPicture::Sound: {
        // The sky's top stays a light rose, not maroon: the page's title is black.
        const TPalette sunset{QColor(196, 140, 140), QColor(240, 186, 132), QColor(255, 214, 150),
                              QColor(250, 220, 200), QColor(150, 112, 80),  QColor(40, 20, 20, 70)};
        image = SkyScene(sunset, 1918, 450, QPointF(400, 430), 10);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintRoundel(painter, QPointF(400, 270), 130, 40);
        break;
    }
    case TPicture::FlyNow: {
        const TPalette dawn{QColor(70, 92, 130),   QColor(238, 200, 160), QColor(255, 230, 190),
                            QColor(255, 238, 226), QColor(96, 92, 66),    QColor(24, 26, 34, 90)};
        image = SkyScene(dawn, 1914, 500, QPointF(120, 470), 12);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintBiplane(painter, QPointF(330, 250), 1.5, -18, dawn.silhouette);
        PaintBiplane(painter, QPointF(470, 180), 1.2, 14, dawn.silhouette);
        break;
    }
    case TPicture::MapIcons: {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintMap(painter, random);
        break;
    }
    // DrawPicture sends the intro to DrawIntro, so this case only completes the switch.
    case TPicture::Intro:
        break;
    }
    Finish(image, 3.5, 110);
    // Must stay after Finish: its grain and dark corners would push parts of the page below the
    // floor again.
    Lighten(image, floor);
    return image;
}

} // namespace

std::uint64_t TRandom::Next()
{
    // SplitMix64.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

double TRandom::Unit()
{
    // Dropping 11 bits leaves 53, as many as a double holds exactly. The largest result is
    // therefore just below 1, never 1 itself.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); // 53 bits
}

std::vector<std::int8_t> NoiseTile(double grain)
{
    // Near-normal noise: the sum of four uniform numbers, centred and scaled to unit spread.
    TRandom random(0x6A41'4E00u);
    std::vector<std::int8_t> tile(static_cast<std::size_t>(NoiseTileSize) * NoiseTileSize);
    for (auto& n : tile) {
        const double sum = random.Unit() + random.Unit() + random.Unit() + random.Unit();
        const double normal = (sum - 2.0) * 1.7320508075688772; // sqrt(3): variance 4/12 to 1
        // The sum reaches 2 from its centre at most, so the noise stays within 3.46 times the
        // grain, about 17 for a grain of 5. The limits protect the conversion to 8 bits and the
        // table index in Finish for much larger grains.
        n = static_cast<std::int8_t>(std::clamp(normal * grain, -127.0, 127.0));
    }
    return tile;
}

namespace {

// A box of the colour cube, as 5-bit-per-channel bins, cut at the median of its longest side.
struct TColourBox {
    std::vector<int> bins;
    long population = 0;
    int channel = 0; // the longest side
    int range = 0;
};

int BinChannel(int bin, int channel)
{
    // Channel 0 is red in the top five bits, 1 green, 2 blue. Bin 25990 gives 25, 12 and 6.
    return (bin >> (10 - 5 * channel)) & 31;
}

TColourBox MakeBox(std::vector<int> bins, const std::vector<long>& count)
{
    TColourBox box;
    box.bins = std::move(bins);
    for (int bin : box.bins)
        box.population += count[static_cast<std::size_t>(bin)];
    for (int channel = 0; channel < 3; ++channel) {
        int low = 31, high = 0;
        for (int bin : box.bins) {
            low = std::min(low, BinChannel(bin, channel));
            high = std::max(high, BinChannel(bin, channel));
        }
        // The first channel is always taken as the starting value; a later one must be strictly
        // longer, so ties go to the earlier channel.
        if (high - low > box.range || channel == 0) {
            box.range = high - low;
            box.channel = channel;
        }
    }
    return box;
}

int Bin(QRgb p)
{
    // Keeps the upper five bits of each channel: (200, 100, 50) becomes 25, 12, 6 and so bin
    // 25990. Bins run from 0 to 32767.
    return (qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | (qBlue(p) >> 3);
}

} // namespace

QImage CompactPicture(const QImage& picture)
{
    // Gives the loops below 32-bit pixels whatever format comes in.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<long> count(32768, 0);
    // Sums of the full 8-bit channels, so the means keep the precision that the 5-bit bins drop.
    std::vector<double> sum(32768 * 3, 0.0);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const auto bin = static_cast<std::size_t>(Bin(line[x]));
            ++count[bin];
            sum[bin * 3] += qRed(line[x]);
            sum[bin * 3 + 1] += qGreen(line[x]);
            sum[bin * 3 + 2] += qBlue(line[x]);
        }
    }
    std::vector<int> used;
    for (int bin = 0; bin < 32768; ++bin)
        if (count[static_cast<std::size_t>(bin)] > 0)
            used.push_back(bin);
    std::vector<TColourBox> boxes;
    boxes.push_back(MakeBox(std::move(used), count));
    while (boxes.size() < 256) {
        // The box with the most pixels over the widest span is cut next.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const TColourBox& a, const TColourBox& b) {
            return static_cast<long long>(a.range) * a.population < static_cast<long long>(b.range) * b.population;
        });
        // A box that can still be cut scores above 0, so a best range of 0 means each box is down
        // to one bin. Pictures with few colours stop here with fewer than 256 boxes.
        if (widest->range == 0)
            break;
        std::vector<int> bins = std::move(widest->bins);
        const int channel = widest->channel;
        // Channel and half are taken now, because the box is overwritten further down.
        const long half = widest->population / 2;
        std::sort(bins.begin(), bins.end(),
                  [channel](int a, int b) { return BinChannel(a, channel) < BinChannel(b, channel); });
        // Both sides keep at least one bin: the cut starts at 1 and stops before the last. With
        // counts 2, 3, 1, 4 half is 5, so the cut falls after the second bin and each side has 5
        // pixels.
        std::size_t cut = 1;
        for (long below = count[static_cast<std::size_t>(bins[0])];
             cut + 1 < bins.size() && below + count[static_cast<std::size_t>(bins[cut])] <= half; ++cut)
            below += count[static_cast<std::size_t>(bins[cut])];
        std::vector<int> upper(bins.begin() + static_cast<std::ptrdiff_t>(cut), bins.end());
        bins.resize(cut);
        *widest = MakeBox(std::move(bins), count);
        // The lower part is stored through the iterator first, since push_back may move the
        // vector's contents and make the iterator invalid.
        boxes.push_back(MakeBox(std::move(upper), count));
    }
    // Each box's colour is the mean of its pixels; each bin takes the nearest of those colours.
    QList<QRgb> colours;
    for (const TColourBox& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (int bin : box.bins) {
            r += sum[static_cast<std::size_t>(bin) * 3];
            g += sum[static_cast<std::size_t>(bin) * 3 + 1];
            b += sum[static_cast<std::size_t>(bin) * 3 + 2];
        }
        // Never 0, as only bins with pixels were put into the boxes.
        const double n = static_cast<double>(box.population);
        colours << qRgb(static_cast<int>(r / n + 0.5), static_cast<int>(g / n + 0.5), static_cast<int>(b / n + 0.5));
    }
    std::vector<std::uint8_t> nearest(32768, 0);
    // Each bin's own mean is compared with the whole palette, so a bin near the edge of its box
    // may take a neighbouring box's colour. On a tie the lower index stays.
    for (const TColourBox& box : boxes)
        for (int bin : box.bins) {
            const auto at = static_cast<std::size_t>(bin) * 3;
            const double n = static_cast<double>(count[static_cast<std::size_t>(bin)]);
            const double r = sum[at] / n, g = sum[at + 1] / n, b = sum[at + 2] / n;
            double best = 1e18;
            for (int i = 0; i < colours.size(); ++i) {
                const double dr = r - qRed(colours[i]), dg = g - qGreen(colours[i]), db = b - qBlue(colours[i]);
                const double distance = dr * dr + dg * dg + db * db;
                if (distance < best) {
                    best = distance;
                    nearest[static_cast<std::size_t>(bin)] = static_cast<std::uint8_t>(i);
                }
            }
        }
    // One byte per pixel as an index into the colour table. There are at most 256 colours, so the
    // index fits.
    QImage compact(source.size(), QImage::Format_Indexed8);
    compact.setColorTable(colours);
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = compact.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = nearest[static_cast<std::size_t>(Bin(line[x]))];
    }
    return compact;
}

QImage DrawPicture(TPicture picture)
{
    return picture == TPicture::Intro ? DrawIntro() : DrawBackground(picture);
}

} // namespace roder
