// SPDX-License-Identifier: MIT
#include "ui/display.h"

#include <QByteArray>
#include <QString>

#ifdef TARVU_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tarvu {

bool displayReachable() {
#ifdef TARVU_HAVE_XCB
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true; // another platform plugin, asked for by name
    if (platform.isEmpty() &&
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1StringView("wayland") &&
        !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return true; // a Wayland session, where the toolkit may choose Wayland over X11
    if (qgetenv("DISPLAY").isEmpty())
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return reachable;
#else
    return true;
#endif
}

} // namespace tarvu
