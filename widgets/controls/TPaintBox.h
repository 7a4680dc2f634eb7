#pragma once
// An area that draws nothing but takes double clicks; the pointer is a cross over it.
// Being visible, it stays clickable although nothing shows of it.
#include <QWidget>

namespace roder {

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace roder
