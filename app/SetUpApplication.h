#pragma once
// What the process sets up before the first window: the application's name, its style, its
// hint window and how it keeps its heap. The program and its benchmark share it.
class QApplication;

namespace roder {

void SetUpApplication(QApplication& app);

} // namespace roder
