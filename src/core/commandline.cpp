// SPDX-License-Identifier: MIT
#include "core/commandline.h"

#include "core/system/system.h"
#include "version.h"

#include <cstdio>
#include <cstring>

namespace tarvu {

namespace {

constexpr char kUsage[] = "Usage: tarvu [-h | --help | --version]\n"
                          "Tarvu for Windows, a Japanese sliding-road puzzle. Started without\n"
                          "options, it opens the game's window.\n"
                          "\n"
                          "  -h, --help  show this help and exit\n"
                          "  --version   show the program's version and exit\n";

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
    // A program without a console of its own (on Windows) answers in the one it was started
    // from.
    if (argc > 1)
        attachParentConsole();
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            help = true;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            version = true;
        } else {
            // The game takes no file names and no other option: a mistyped option must not
            // start it.
            std::fprintf(stderr, "tarvu: unknown option '%s'\n%s", argv[i], kUsage);
            return kUsageStatus;
        }
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (version) {
        std::printf("Tarvu for Windows %s\n", kVersionText);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

} // namespace tarvu
