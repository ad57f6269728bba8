// SPDX-License-Identifier: MIT
#include "ui/platform/windowhints.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <cstdint>

#ifdef TARVU_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace tarvu {

namespace {

// The Motif window manager hints: which of their fields count, the functions the manager may
// offer, and the decorations it draws.
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
// With the move bit alone the functions word is 4; CloseOnly adds 32 and makes it 36. Resize,
// minimise and maximise have no bit here, so they are not offered.
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;

} // namespace

void askTitleBarButtons(QWidget* window, TitleBarButtons buttons) {
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> hints{
        kHintsFunctions | kHintsDecorations,
        kFunctionMove | (buttons == TitleBarButtons::CloseOnly ? kFunctionClose : 0U),
        kDecorationBorder | kDecorationTitle, 0U, 0U};
#ifdef TARVU_HAVE_XCB
    // The created check comes before winId(), which would otherwise force a native window into
    // being.
    if (QGuiApplication::platformName() != QLatin1StringView("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    // The length leaves out the terminating zero: 15 of the array's 16 bytes. The 0 before it has
    // the server create the atom if it does not exist yet.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, sizeof kName - 1, kName);
    // Waits for the server's answer, which xcb allocates with malloc, hence free as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!atom)
        return;
    // Replace mode overwrites all five words, including hints set earlier.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom,
                        atom->atom, 32, std::uint32_t(hints.size()), hints.data());
    // xcb buffers requests, so without the flush the change could sit unsent.
    xcb_flush(c);
#else
    (void)window;
    (void)hints;
#endif
}

} // namespace tarvu
