// SPDX-License-Identifier: MIT
#include "core/commandline.h"

#include "core/system/system.h"
#include "version.h"

#include <cstdio>
#include <string>
#include <vector>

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
    const std::vector<std::string> arguments = commandLineArguments(argc, argv);
    bool help = false;
    bool version = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            // The game takes no file names and no other option: a mistyped option must not
            // start it.
            (void)writeToConsole(stderr, "tarvu: unknown option '" + argument + "'\n" + kUsage);
            return kUsageStatus;
        }
    }
    if (help)
        return writeToConsole(stdout, kUsage) ? 0 : 1;
    if (version)
        return writeToConsole(stdout, std::string("Tarvu for Windows ") + kVersionText + "\n") ? 0
                                                                                               : 1;
    return std::nullopt;
}

} // namespace tarvu
