#pragma once
// Two-colour gradient background of a window, from the top-left corner to the bottom-right.
#include <QColor>
#include <QImage>

#include "widgets/artwork/TBackdrop.h"

class QPainter;

namespace roder {

class TGradientFill : public TBackdrop {
    Q_OBJECT
public:
    // keepDrawn: drawn once at its size and kept, for a window that opens again and again; otherwise
    // drawn where the window asks at every paint.
    TGradientFill(const QColor& from, const QColor& to, QWidget* parent, bool keepDrawn = false);

    QColor From() const { return m_from; }
    QColor To() const { return m_to; }

    // The gradient itself, as the widget draws it over `rect`.
    static void Fill(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_from;
    QColor m_to;
    bool m_keepDrawn;
    QImage m_drawn;
};

} // namespace roder
