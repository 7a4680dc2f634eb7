#pragma once
// Base of the settings pages shown in the page host: borderless, kDesignSize at design.
// FormShow runs each time the page is shown (not on a spontaneous show such as the
// panel coming back from minimised), as the page's load (THandlers); FormResize after every
// size change, once the page scaler has laid the controls out. Both run through Dispatch:
// errors go to the error box. Handlers are tied to their controls with Connect.
//
// A page builds its controls at their design places in its constructor, then, still there,
// calls PrepareLayout(pageHostSize, captions): its labels keep their captions in `captions`,
// design layout recorded, then height and width set to the host size (an empty size, before
// the panel's first rescale, keeps the design size).
#include <QWidget>

#include "services/Services.h"
#include "widgets/controls/DesignSize.h"
#include "widgets/controls/TControlCaches.h"
#include "widgets/layout/THandlers.h"
#include "widgets/layout/TPageScaler.h"

namespace roder {

class TPage : public QWidget, protected THandlers {
    Q_OBJECT
public:
    static constexpr QSize DesignSize = kDesignSize;

    explicit TPage(const TServices& services, QWidget* parent = nullptr);

    void PrepareLayout(QSize pageHostSize, TControlCaches* captions = nullptr);
    const TPageScaler& Scaler() const { return m_scaler; }

protected:
    virtual void FormShow() {}
    virtual void FormResize() {}

    const TServices& Services() const { return m_services; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TServices m_services;
    TPageScaler m_scaler;
};

} // namespace roder
