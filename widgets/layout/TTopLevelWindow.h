#pragma once
// Base of the three separate windows (map icons, mission distribution, gunner arcs).
// FormShow runs each time the window goes from hidden to visible (not on a spontaneous
// show such as un-minimising). Open() shows it, centred on the screen the first time,
// or only brings it to the front when it is already visible (restoring it when minimised).
// Closing hides it. FormShow runs as the window's load (THandlers); handlers are tied to
// their controls with Connect.
//
// A window builds its controls at their design places in its constructor, then calls
// EnableProportionalScaling(designClientSize).
#include <QWidget>

#include "services/Services.h"
#include "widgets/layout/THandlers.h"
#include "widgets/layout/TWindowBorder.h"

namespace roder {

class TProportionalScaler;

class TTopLevelWindow : public QWidget, protected THandlers {
    Q_OBJECT
public:
    explicit TTopLevelWindow(const TServices& services, QWidget* parent = nullptr); // fixed, minimise and close
    TTopLevelWindow(const TServices& services, TWindowBorder border, QWidget* parent = nullptr);

    void Open();
    // Sets the design client size, records the design layout and fits the window to the
    // screen (first rescale); a fixed border keeps the window at the fitted size.
    void EnableProportionalScaling(QSize designClientSize);
    void EnableProportionalScaling(QSize designClientSize, bool fixedSize);
    TProportionalScaler* Scaler() const { return m_scaler; }

protected:
    virtual void FormShow() {}

    const TServices& Services() const { return m_services; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CentreOnScreen();

    TServices m_services;
    TWindowBorder m_border;
    TProportionalScaler* m_scaler = nullptr;
    bool m_shownBefore = false;
};

} // namespace roder
