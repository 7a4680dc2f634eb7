#pragma once
// Hosts pages as borderless children with a lowered frame, showing one at a time.
#include <QFrame>
#include <QPointer>

namespace roder {

class TPageHost : public QFrame {
    Q_OBJECT
public:
    explicit TPageHost(QWidget* parent = nullptr);

    // Takes the page: the page shown before is hidden; the new one is embedded, centred in
    // the host at its own size, raised, made visible (which runs its show handler once the
    // host itself is visible) and given the focus.
    void AddAndShow(QWidget* page);
    // Hides the page first when it is the shown one, then destroys it.
    void Remove(QWidget* page);
    QWidget* Shown() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Centre(QWidget* page) const;
    void UpdateOpacity();
    static void FocusPage(QWidget* page);

    QPointer<QWidget> m_shown;
};

} // namespace roder
