#pragma once
// The about box: the program's name, what it is for and its version; one OK button.
#include <QDialog>

#include <functional>

namespace roder {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// How the main panel shows the about box (modal); tests put their own in its place.
using TShowAboutBox = std::function<void(QWidget* parent)>;
void ShowAboutBox(QWidget* parent);

} // namespace roder
