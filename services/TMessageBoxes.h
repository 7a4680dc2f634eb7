#pragma once
// The real message boxes: modal, one OK button each.
#include "services/Services.h"

namespace roder {

class TMessageBoxes : public IMessageBoxes {
public:
    void Error(QWidget* parent, const QString& text) override; // application title, critical icon
    void Warning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;

    // How wide a box must be for the title bar to show the whole caption: its text in the
    // title font, the icon and the title bar's buttons.
    static int CaptionWidth(const QString& caption);
};

} // namespace roder
