#pragma once
// Check box, with or without a caption of its own (the pages mostly use a separate label).
// toggled fires once for every change: a click, Space, assistive technology's toggle, code.
#include <QCheckBox>

namespace roder {

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    explicit TCheckBox(const QString& caption, QWidget* parent = nullptr);

    void SetGlyphSize(int pixels); // the size of the box drawn (20 or 25 on the pages)

protected:
    bool hitButton(const QPoint& pos) const override; // the whole control takes clicks
};

} // namespace roder
