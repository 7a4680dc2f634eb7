#pragma once
// What the process sets up before the first window: the application's name, its hint window,
// how it keeps its heap and how much drawing Qt keeps for reuse. The program and its
// benchmark share it.
class QApplication;

namespace roder {

void SetUpApplication(QApplication& app);

} // namespace roder
