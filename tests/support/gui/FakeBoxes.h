/*
 * Keeps the text of each box request in one of three lists, by severity, so a test can read back
 * what the user would have been told. ServicesWith puts the boxes into a TServices, and the test
 * keeps its own shared pointer to them.
 */
#pragma once
// Message boxes that only remember what they were asked to show.
#include <QString>
#include <QStringList>

#include <memory>

#include "services/Services.h"

namespace roder::test {

struct FakeBoxes : IMessageBoxes {
    void Error(QWidget*, const QString& text) override { errors << text; }
    void Warning(QWidget*, const QString& text) override { warnings << text; }
    void Information(QWidget*, const QString& text) override { informations << text; }
    bool Silent() const { return errors.isEmpty() && warnings.isEmpty() && informations.isEmpty(); }
    void Clear()
    {
        errors.clear();
        warnings.clear();
        informations.clear();
    }
    QStringList errors, warnings, informations;
};

inline TServices ServicesWith(const std::shared_ptr<FakeBoxes>& boxes)
{
    TServices services;
    services.boxes = boxes;
    return services;
}

} // namespace roder::test
