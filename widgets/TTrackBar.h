#pragma once
// Horizontal track bar, 0 to 100 with a tick every 5; mouse and keyboard (arrows 1, page keys 5).
// valueChanged(int) fires for every change of the position, by the user or by code.
#include <QSlider>

namespace roder {

class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    void SetPosition(int position); // limited to 0..100
    int Position() const { return value(); }
};

} // namespace roder
