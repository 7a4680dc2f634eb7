#pragma once
// Writing the tables into another build of baron.exe would damage it, so every load and
// save of the two executable windows asks CheckVersion first.
#include <QString>

#include <string>

class QWidget;

namespace roder {

class IMessageBoxes;

// The information box shown when baron.exe is not the known build.
QString UnknownBuildText(); // "Can not access secret info! Sorry."

// True on the known build; otherwise shows the information box and returns false.
// File errors (missing, read-only, too short) propagate.
bool KnownBuildOrRefuse(const std::string& gameFolder, IMessageBoxes& boxes, QWidget* parent);

} // namespace roder
