#pragma once
// The program's pictures, drawn by code: the intro picture (also the splash page) and one
// background per settings page and separate window.
#include <QPixmap>

namespace roder {

enum class TBackgroundKind { Graphics, Gameplay, Sound, FlyNow, MapIcons };

QPixmap IntroPicture();                       // 800 x 600
QPixmap PageBackground(TBackgroundKind kind); // 800 x 600

} // namespace roder
