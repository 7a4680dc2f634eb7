#include "widgets/controls/Styling.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace roder {

QStringList ArialFamilies()
{
    // Arial where it is installed; else a face with Arial's widths, so that every text keeps
    // the room it was laid out in (a fresh Wine has no Arial and draws a serif face instead).
    return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
}

QFont ArialFont(int pixelSize, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(ArialFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColor(QWidget* control, const QColor& color)
{
    QPalette palette = control->palette();
    // An edit's text only: its spin buttons keep their own colour.
    const bool edit = qobject_cast<QLineEdit*>(control) != nullptr;
    // Which role paints the text depends on the kind of control, so an edit gets one and the
    // others all three.
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        if (edit && role != QPalette::Text)
            continue;
        // The Disabled group is left alone, so a disabled control keeps its own colour.
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    control->setPalette(palette);
}

QColor TextColor(const QWidget* control)
{
    return control->palette().color(QPalette::Active, control->foregroundRole());
}

} // namespace roder
