/*
 * Builds a modal dialog of centred labels stacked above one OK button, and shows it on demand.
 * ShowAboutBox() returns only once the box has been closed.
 */
#include "app/TAboutBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace roder {

namespace {

QLabel* AddLabel(QVBoxLayout* layout, const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps QLabel from guessing at markup; the line breaks in the captions still work.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close button
// named here are asked for.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About the QRX Control Panel"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);

    QLabel* name = AddLabel(layout, "ProductName", QStringLiteral("Korvane\nControl Panel"), this);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setStyleHint(QFont::SansSerif);
    nameFont.setPointSize(24);
    nameFont.setBold(true);
    name->setFont(nameFont);

    AddLabel(layout, "Description",
             QStringLiteral("A fine little utility for setting the preferences\nof your Korvane experience. "), this);
    AddLabel(layout, "Version", QStringLiteral("Version: 14Oct03"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The dialog takes the size its labels and button need and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutBox(QWidget* parent)
{
    // On the stack: exec() runs its own event loop until the box closes, then the box is destroyed
    // here.
    TAboutBox box(parent);
    box.exec();
}

} // namespace roder
