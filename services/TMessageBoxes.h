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
    // desktop's title font, the icon and the title bar's buttons, each about as wide as the
    // bar is high (titleBar: the window manager's, once it has framed the box; 0 before).
    static int CaptionWidth(const QString& caption, int titleBar = 0);
};

} // namespace roder
