// SPDX-License-Identifier: MIT
#pragma once
// Whether the windows can be shown at all. Without a window system the toolkit would abort with
// a message of its own, and a window system that never answers would hold the start forever; the
// game says either in a sentence of its own and ends with status 1 instead.
#include <QtGlobal>

namespace tarvu {

// The sentence said when no window system the program has can start, with its line end.
inline constexpr char kNoDisplayText[] =
    "tarvu: no display could be reached (DISPLAY is not set, or no X server answers there), "
    "and the game needs one to show its window.\n";
// The sentence said when the display does not answer in time, with its line end.
inline constexpr char kDisplayTimeoutText[] =
    "tarvu: the display did not answer within 5 seconds (the X server may be stopped or out of "
    "reach, or XAUTHORITY may name a file that cannot be read), and the game needs one to show "
    "its window.\n";
// How long the toolkit may take to reach the display before the game gives up.
inline constexpr int kDisplayTimeLimitSeconds = 5;

// Watches the making of the application object, which is where the toolkit connects to the
// display: made just before it and released just after it. The toolkit's own connection is the
// only one, and the time limit is the system's alarm clock, so a display that answers costs two
// system calls more.
class DisplayWatch {
public:
    DisplayWatch();
    // The same as release().
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The display answered: the watch ends, and what the toolkit logged meanwhile is logged.
    void release();

private:
    QtMessageHandler m_previous = nullptr;
    bool m_released = false;
};

} // namespace tarvu
