#pragma once
// Horizontal track bar, 0 to 100 with a tick every 5; mouse and keyboard (arrows 1, page keys 5).
// valueChanged(int) fires for every change of the position, by the user or by code.
// The ticks are drawn in TickColour between two lines of TickEdge, so they stand out on any
// part of the pages' pictures; the groove and the handle likewise.
#include <QColor>
#include <QSlider>

namespace roder {

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    static inline const QColor TickColour{0, 0, 0};
    static inline const QColor TickEdge{255, 255, 255};
    // The groove and the handle: a dark edge around a light face.
    static inline const QColor PartEdge{32, 32, 32};
    static inline const QColor PartFace{255, 255, 255};
    static inline const QColor PressedFace{200, 200, 200};
    static inline const QColor DisabledEdge{128, 128, 128};
    static inline const QColor DisabledFace{224, 224, 224};

    void SetPosition(int position); // limited to 0..100
    int Position() const { return value(); }

    // Where the groove and the handle are drawn, in the bar's coordinates.
    QRect GrooveRect() const;
    QRect HandleRect() const;

    // Where the tick of a position stands: its x and its top and bottom rows.
    int TickX(int position) const;
    int TickTop() const;
    int TickBottom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace roder
