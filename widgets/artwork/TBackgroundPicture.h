#pragma once
// A picture stretched over its whole parent, behind all controls.
#include <QPixmap>

#include "widgets/artwork/TBackdrop.h"

namespace roder {

class TBackgroundPicture : public TBackdrop {
    Q_OBJECT
public:
    TBackgroundPicture(const QPixmap& picture, QWidget* parent);

    const QPixmap& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace roder
