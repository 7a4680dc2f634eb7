#pragma once
// Label with an optional raised or sunken text shadow; text may have several lines ("\n").
// Double-clicking it emits doubleClicked.
#include <QLabel>

#include "widgets/controls/TControlCaches.h"
#include "widgets/controls/TextShadow.h"

namespace roder {

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);
    explicit TLabel(const QString& text, QWidget* parent = nullptr);

    void SetShadow(TTextShadow shadow);
    TTextShadow Shadow() const { return m_shadow; }
    void SetOpaque(bool opaque); // fills its background with the window colour
    // Labels made afresh over and over with the same captions (the pages') keep each caption's
    // size and, drawn with its shadow, its picture in `caches`, shared by the next ones; others
    // measure and draw it each time.
    void KeepCaptionPicture(TControlCaches* caches) { m_caches = caches; }

    QSize sizeHint() const override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TTextShadow m_shadow = TTextShadow::None;
    TControlCaches* m_caches = nullptr;
};

} // namespace roder
