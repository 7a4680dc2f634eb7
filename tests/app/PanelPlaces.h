#pragma once
// What the real-program tests share of the panel: its design sizes, where a place of its
// design lies on the screen, and a field of the preferences file as saved.
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace roder::test {

constexpr QSize WelcomeSize{482, 367};
constexpr QSizeF PanelDesign{825, 697};
constexpr QPointF PageHostDesign{16, 56};
inline const QString Title = QStringLiteral("Korvane Control Panel");

// Where a point of the panel's design, or of a page's in its host, lies on the screen of a
// panel shown at `panel`. The menu bar above the design's area keeps the height of its font.
inline QPoint OnPanel(const QRect& panel, QPointF design)
{
    const double scale = panel.width() / PanelDesign.width();
    const QPointF origin(panel.left(), panel.top() + panel.height() - PanelDesign.height() * scale);
    return (origin + design * scale).toPoint();
}
inline QRect OnPage(const QRect& panel, const QRectF& design)
{
    return QRect(OnPanel(panel, design.topLeft() + PageHostDesign),
                 OnPanel(panel, design.bottomRight() + PageHostDesign) - QPoint(1, 1));
}

// The little-endian 32-bit field at `offset` of a file; -1 when the file ends before it.
inline std::int32_t PrefsInt(const QString& path, int offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return -1;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return -1;
    return std::int32_t(std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8 | std::uint8_t(bytes[2]) << 16 |
                        std::uint32_t(std::uint8_t(bytes[3])) << 24);
}

} // namespace roder::test
