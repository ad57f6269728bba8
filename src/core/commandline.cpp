// SPDX-License-Identifier: MIT
#include "core/commandline.h"

#include "version.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <io.h>
#include <shellapi.h>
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
// The console the program attached to, for standard output and for standard error: null for
// a stream that goes where it went (a console, a pipe, a file).
HANDLE attachedOut = nullptr;
HANDLE attachedErr = nullptr;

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
    if (out && err)
        return;
    // It fails when the program already has a console (Wine gives one to a GUI program started
    // from a console program); the console is opened either way, and is missing only when the
    // program has none.
    (void)::AttachConsole(ATTACH_PARENT_PROCESS);
    // Read access too: the console's mode, which tells a console from a file, needs it.
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    if (!out)
        attachedOut = console;
    if (!err)
        attachedErr = console;
}

// The arguments in UTF-8, as the player typed them: the C library's argv holds them in the ANSI
// code page, where a Japanese word becomes question marks on every Windows that is not Japanese.
std::vector<std::string> utf8Arguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    if (count == argc)
        for (int i = 0; i < count; ++i) {
            const int size =
                ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            if (size <= 0)
                continue;
            std::string utf8(std::size_t(size), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
            utf8.resize(std::size_t(size - 1)); // without the closing null
            arguments[std::size_t(i)] = std::move(utf8);
        }
    ::LocalFree(wide);
    return arguments;
}
#endif

// Writes the text (UTF-8) and says whether all of it went out. A Windows console is handed the
// characters themselves, which it shows whatever its code page: bytes written to it are read in
// its code page, which is not UTF-8, and a Japanese console loses the lead bytes of Shift-JIS
// written by the C library. A pipe or a file gets UTF-8, as every file of the game.
bool say(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
    HANDLE console = stream == stdout ? attachedOut : attachedErr;
    if (!console)
        console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && ::GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        std::wstring wide(text.size(), L'\0');
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()),
                                                 wide.data(), int(wide.size()));
        DWORD written = 0;
        return length > 0 &&
               ::WriteConsoleW(console, wide.data(), DWORD(length), &written, nullptr) &&
               written == DWORD(length);
    }
#endif
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
#ifdef _WIN32
    if (argc > 1)
        attachParentConsole();
    const std::vector<std::string> arguments = utf8Arguments(argc, argv);
#else
    const std::vector<std::string> arguments(argv, argv + argc);
#endif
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
            (void)say(stderr, "tarvu: unknown option '" + argument + "'\n" + kUsage);
            return kUsageStatus;
        }
    }
    if (help)
        return say(stdout, kUsage) ? 0 : 1;
    if (version)
        return say(stdout, std::string("Tarvu for Windows ") + kVersionText + "\n") ? 0 : 1;
    return std::nullopt;
}

} // namespace tarvu
