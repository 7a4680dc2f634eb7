#pragma once
// Styled push button: bold italic caption with an optional text shadow and a settable text
// colour. A caption may have two lines, separated by a carriage return ("Launch\rQRX SP").
// Enter and Return press the focused button, as Space does; no button is a default that
// Enter presses from another control.
#include <QPushButton>

#include "widgets/controls/TextShadow.h"

namespace roder {

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);
    explicit TButton(const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);      // "\r", "\r\n" or "\n" break lines
    QString Caption() const { return m_caption; } // as set
    void SetShadow(TTextShadow shadow);
    TTextShadow Shadow() const { return m_shadow; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_caption;
    TTextShadow m_shadow = TTextShadow::None;
};

} // namespace roder
