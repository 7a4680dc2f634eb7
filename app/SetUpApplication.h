#pragma once
// What the process sets up before the first window: the application's name, its style and its
// hint window. The program and its benchmark share it.
class QApplication;

namespace roder {

void SetUpApplication(QApplication& app);

} // namespace roder
