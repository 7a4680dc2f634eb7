#pragma once
// Check box, with or without a caption of its own (the pages mostly use a separate label).
// toggled fires once for every change: a click, Space, assistive technology's toggle, code.
#include <QCheckBox>
#include <QColor>

namespace roder {

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr);

    void SetGlyphSize(int pixels); // the size of the box drawn (20 or 25 on the pages)

    static inline const QColor BoxRim{255, 255, 255};
    static inline const QColor BoxBorder{48, 48, 48};
    static inline const QColor BoxFace{255, 255, 255};
    static inline const QColor PressedFace{208, 208, 208};
    static inline const QColor TickColour{0, 0, 0};
    static inline const QColor DisabledBorder{128, 128, 128};
    static inline const QColor DisabledFace{224, 224, 224};

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override; // the whole control takes clicks
};

} // namespace roder
