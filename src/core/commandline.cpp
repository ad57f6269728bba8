// SPDX-License-Identifier: MIT
#include "core/commandline.h"

#include "version.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvu {

namespace {

constexpr char kUsage[] = "Usage: tarvu [-h | --help | --version]\n"
                          "Tarvu for Windows, a Japanese sliding-road puzzle. Started without\n"
                          "options, it opens the game's window.\n"
                          "\n"
                          "  -h, --help  show this help and exit\n"
                          "  --version   show the program's version and exit\n";

#ifdef _WIN32
// The game is a program of the Windows GUI subsystem, which starts without a console: started
// from cmd.exe or PowerShell, its answers go to the console it was started from. Output that
// already goes somewhere (a pipe, a file) stays there.
void attachParentConsole() {
    const auto goesSomewhere = [](DWORD which) {
        const HANDLE h = ::GetStdHandle(which);
        return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
    };
    const bool out = goesSomewhere(STD_OUTPUT_HANDLE);
    const bool err = goesSomewhere(STD_ERROR_HANDLE);
    if ((out && err) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (!err)
        (void)std::freopen("CONOUT$", "w", stderr);
}
#endif

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
#ifdef _WIN32
    if (argc > 1)
        attachParentConsole();
#endif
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
