// SPDX-License-Identifier: MIT
#pragma once
// The program's command line. It is answered before the application object is made, so that
// --help and --version work without a display.
#include <optional>

namespace tarvu {

// The exit status of a command line that only asks a question (--help, --version) or that holds
// anything the program does not know: the answer or the usage has been printed. Empty when the
// game is to start.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

// The exit status of a start that cannot reach a display.
inline constexpr int kNoDisplayStatus = 1;
// The exit status of an option the program does not know.
inline constexpr int kUsageStatus = 2;

} // namespace tarvu
