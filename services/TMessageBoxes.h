#pragma once
// The real message boxes: modal, one OK button each.
#include "services/Services.h"

namespace roder {

class TMessageBoxes : public IMessageBoxes {
public:
    void Error(QWidget* parent, const QString& text) override; // application title, critical icon
    void Warning(QWidget* parent, const QString& text) override;
    void Information(QWidget* parent, const QString& text) override;
};

} // namespace roder
