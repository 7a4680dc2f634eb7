#pragma once
// While the player reads the welcome window, a page of each kind the panel can open is made
// and painted off screen, and thrown away: what the first page of a kind would pay on top of
// the next (its captions drawn, the glyphs of its fonts, its controls' first polish) is paid
// before the player presses. The work goes in pieces of a few milliseconds, one per turn of
// the event loop, so that a click waits for no more than one piece, and it stands aside for a
// while after each press of a key or button, so that what the press asked for is served
// first. The pages are never shown, so nothing is read from the game files; their pictures
// are drawn elsewhere.
// It goes once every page is painted.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

#include "app/TWindowFactories.h"
#include "widgets/forms/TPageContext.h"

namespace roder {

class TPaintAhead : public QObject {
public:
    // Made on the page host, whose fonts and colours the pages take; owned by it.
    TPaintAhead(QWidget* host, const TPageContext& context, std::vector<TWindowFactories::TPageMaker> pages);

    // Paused for this long after each press of a key or button.
    static constexpr auto StandAside = std::chrono::milliseconds(300);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto Piece = std::chrono::milliseconds(2);

    void Next();
    void Step();

    QWidget* m_host;
    const TPageContext& m_context;
    std::vector<TWindowFactories::TPageMaker> m_pages; // the next last
    std::unique_ptr<QWidget> m_page;
    std::vector<QPointer<QWidget>> m_controls; // of m_page, not painted yet, the next last
    QImage m_canvas;
    Clock::time_point m_lastInput = Clock::now();
};

} // namespace roder
