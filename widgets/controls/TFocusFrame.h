#pragma once
// The keyboard focus of the styled controls: a frame drawn around the control that has it,
// outside its edge, a dark ring around a light one, each two pixels wide, so that it shows
// on any part of the pictures behind the controls (the styles' own is a faint one-pixel line).
// One frame follows the focus; the controls ask for it when made.
#include <QColor>
#include <QFocusFrame>

namespace roder {

class TFocusFrame : public QFocusFrame {
    Q_OBJECT
public:
    static constexpr int Width = 4; // the two rings, out from the control's edge
    static inline const QColor Outer{0, 0, 128};
    static inline const QColor Inner{255, 255, 255};

    // Marks a control as one the frame goes around when it (or a part of it) has the focus.
    static void Follow(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TFocusFrame();
};

} // namespace roder
