#include "services/TMessageBoxes.h"

#include <QMessageBox>

#include "services/AppTitle.h"

namespace roder {

namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace

void TMessageBoxes::Error(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(text));
}

void TMessageBoxes::Warning(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

void TMessageBoxes::Information(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

} // namespace roder
