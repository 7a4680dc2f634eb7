#pragma once
// Makes a control on a page or window at its design place, with its object name:
//   auto* LMDCheckBox1 = Place<TCheckBox>(this, "LMDCheckBox1", {120, 60, 23, 22});
//   auto* LMDLabel10 = Place<TLabel>(this, "LMDLabel10", {8, 58, 110, 24}, QStringLiteral("Vulnerable"));
// Constructor arguments come after the place; the parent is passed last.
#include <QRect>
#include <QWidget>

#include <utility>

namespace roder {

template <typename T, typename... Args>
T* Place(QWidget* parent, const char* objectName, const QRect& place, Args&&... args)
{
    auto* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(objectName));
    control->setGeometry(place);
    return control;
}

} // namespace roder
