/*
 * Turns a border kind into two descriptions of the same window: Qt window flags, and, when built
 * with RODER_X11_HINTS, a Motif property written straight to the X server. Both switches must
 * grant the same buttons for a kind, so a change to one belongs in the other. The property needs a
 * native window to exist already.
 */
#include "widgets/layout/TWindowBorder.h"

#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdlib>

#if defined(RODER_X11_HINTS)
#include <xcb/xcb.h>
#endif

namespace roder {

namespace {

// Motif's hint bits, as window managers read them.
enum : std::uint32_t {
    HintFunctions = 1,
    HintDecorations = 2,
    // Functions and decorations are separate masks, so the same number means different things in
    // each. Motif's bit 1 in either mask means everything except the bits listed; leaving it out
    // makes each mask a plain list of what is allowed.
    FuncResize = 2,
    FuncMove = 4,
    FuncMinimize = 8,
    FuncMaximize = 16,
    FuncClose = 32,
    DecorBorder = 2,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64,
};

struct TMotifHints {
    std::uint32_t functions;
    std::uint32_t decorations;
};

// Used only in the X11 build, hence maybe_unused. FixedCloseOnly gives functions 4 | 32 = 36 and
// decorations 2 | 8 | 16 = 26.
[[maybe_unused]] TMotifHints MotifHints(TWindowBorder border)
{
    switch (border) {
    case TWindowBorder::FixedNoButtons:
        return {FuncMove, DecorBorder | DecorTitle};
    case TWindowBorder::FixedCloseOnly:
        return {FuncMove | FuncClose, DecorBorder | DecorTitle | DecorMenu};
    case TWindowBorder::Fixed:
        return {FuncMove | FuncMinimize | FuncClose, DecorBorder | DecorTitle | DecorMenu | DecorMinimize};
    case TWindowBorder::Sizable:
        break;
    }
    return {FuncMove | FuncResize | FuncMinimize | FuncMaximize | FuncClose,
            DecorBorder | DecorResizeHandle | DecorTitle | DecorMenu | DecorMinimize | DecorMaximize};
}

} // namespace

Qt::WindowFlags BorderFlags(TWindowBorder border)
{
    // A fixed border on Windows: no sizing frame (MSWindowsFixedSizeDialogHint); the system
    // menu only with a caption button, as without it Windows shows no close box.
    const Qt::WindowFlags fixed =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    const Qt::WindowFlags closeBox = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case TWindowBorder::FixedNoButtons:
        return fixed;
    case TWindowBorder::FixedCloseOnly:
        return fixed | closeBox;
    case TWindowBorder::Fixed:
        return fixed | closeBox | Qt::WindowMinimizeButtonHint;
    case TWindowBorder::Sizable:
        break;
    }
    // CustomizeWindowHint turns off Qt's default title bar hints, so each wanted part is named
    // here.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | closeBox | Qt::WindowMinMaxButtonsHint;
}

bool IsFixed(TWindowBorder border)
{
    return border != TWindowBorder::Sizable;
}

void PublishBorderHints([[maybe_unused]] QWidget* window, [[maybe_unused]] TWindowBorder border)
{
#if defined(RODER_X11_HINTS)
    // Only on the X11 platform: others (offscreen) may answer for X11 without a connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->internalWinId())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    // The length leaves out the terminating zero: 16 - 1 = 15. The call waits for the server's
    // reply, which the caller must free.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const TMotifHints hints = MotifHints(border);
    // The first item, 1 | 2 = 3, marks the next two as valid; the zeros fill the input mode and
    // status fields, which it leaves unmarked.
    const std::array<std::uint32_t, 5> value{HintFunctions | HintDecorations, hints.functions, hints.decorations, 0, 0};
    // The length counts 32-bit items, not bytes: 5, not 20.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()),
                        atom->atom, atom->atom, 32, value.size(), value.data());
    std::free(atom);
#endif
}

} // namespace roder
