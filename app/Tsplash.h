#pragma once
// The splash page: the intro picture, filling the page; the first page of the page host.
#include <QWidget>

#include "widgets/controls/DesignSize.h"

namespace roder {

class Tsplash : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize DesignSize = kDesignSize;

    explicit Tsplash(QWidget* parent = nullptr);
    ~Tsplash() override;
};

} // namespace roder
