#pragma once
// The splash page: the intro picture, filling the page; the first page of the page host.
#include <QWidget>

#include "widgets/artwork/TPictureCache.h"
#include "widgets/controls/DesignSize.h"

namespace roder {

class Tsplash : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize = kDesignSize;

    // pictures: where the intro's picture is kept (none: drawn for this page).
    explicit Tsplash(TPictureCache* pictures, QWidget* parent = nullptr);
    ~Tsplash() override;

private:
    TPictureCache* m_pictures;
};

} // namespace roder
