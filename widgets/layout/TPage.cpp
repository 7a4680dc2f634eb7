/*
 * Fits a page to its host: PrepareLayout records the design places, and each later resize scales
 * from that record, so rounding does not build up.
 */
#include "widgets/layout/TPage.h"

#include <QShowEvent>

#include "widgets/controls/TLabel.h"

namespace roder {

TPage::TPage(const TServices& services, QWidget* parent)
    : QWidget(parent), THandlers(this, services.boxes.get()), m_services(services), m_scaler(this, DesignSize)
{
    resize(DesignSize);
}

void TPage::PrepareLayout(QSize pageHostSize, TControlCaches* captions)
{
    // Every press of a page button makes the page afresh, with the same captions.
    if (captions)
        for (TLabel* label : findChildren<TLabel*>())
            label->KeepCaptionPicture(captions);
    m_scaler.Record();
    if (pageHostSize.isEmpty())
        return;
    resize(width(), pageHostSize.height());
    resize(pageHostSize.width(), height());
    // A hidden widget gets its resize event only when shown, so the controls are laid out here
    // already.
    m_scaler.Apply();
}

void TPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        RunLoad([this] { FormShow(); });
}

void TPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scaler.Apply();
    // Unlike RunLoad, Handle leaves the loading count alone, so values FormResize changes can
    // trigger connected handlers.
    Handle([this] { FormResize(); });
}

} // namespace roder
