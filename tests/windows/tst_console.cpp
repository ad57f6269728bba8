// SPDX-License-Identifier: MIT
// The program's answers in a real console: cmd.exe starts tarvu.exe, a program of the Windows
// GUI subsystem, in a console of the test's own, and the test reads back the characters the
// console shows. Japanese and Latin words must arrive as they were typed, whatever the console's
// code page.
#include <QDir>
#include <QTest>

#include <windows.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// The console's screen from its top line to the cursor's, each line without its trailing blanks.
QString screenText(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return u"(the console cannot be read)"_s;
    QStringList lines;
    std::wstring line(std::size_t(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen, line.data(), DWORD(line.size()), COORD{0, y}, &read);
        QString text = QString::fromWCharArray(line.data(), int(read));
        while (text.endsWith(u' '))
            text.chop(1);
        lines << text;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

// Blanks the whole screen and puts the cursor back at the top.
void clearScreen(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    QVERIFY(::GetConsoleScreenBufferInfo(screen, &info));
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(screen, L' ', DWORD(info.dwSize.X) * DWORD(info.dwSize.Y),
                                  COORD{0, 0}, &written);
    QVERIFY(::SetConsoleCursorPosition(screen, COORD{0, 0}));
}

} // namespace

class TestConsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();

private:
    HANDLE m_screen = INVALID_HANDLE_VALUE;
};

void TestConsole::initTestCase() {
    // A console of the test's own, as a player's cmd.exe window has; the test's log goes to the
    // file given by -o.
    ::FreeConsole();
    QVERIFY2(::AllocConsole(), "no console: under Wine a console needs an X display");
    m_screen =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    QVERIFY(m_screen != INVALID_HANDLE_VALUE);
    QVERIFY2(::GetConsoleOutputCP() != 0, "the console has no code page: is there a display?");
}

void TestConsole::answers_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("handles"); // false: started with no standard handles at all
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown"); // what the console's screen starts with
    const QString version = u"Tarvu for Windows 1.1.0"_s;
    const QString japanese = u"tarvu: unknown option '--ステージ'\nUsage: tarvu"_s;
    QTest::newRow("--version") << u"--version"_s << true << 0 << version;
    QTest::newRow("--help")
        << u"--help"_s << true << 0
        << u"Usage: tarvu [-h | --help | --version]\n"
           u"Tarvu for Windows, a Japanese sliding-road puzzle. Started without"_s;
    // Shift-JIS written byte by byte loses its lead bytes in a Japanese console, and the ANSI
    // argv of an English Windows has no Japanese at all.
    QTest::newRow("Japanese option") << u"--ステージ"_s << true << 2 << japanese;
    // Windows-1252 bytes read in the console's code page 437 or 850 are other letters.
    QTest::newRow("Latin option") << u"--größe"_s << true << 2
                                  << u"tarvu: unknown option '--größe'\nUsage: tarvu"_s;
    // Windows hands a GUI program started from a console no standard handles: it must find the
    // console it was started from by itself (Wine's cmd.exe hands it its own).
    QTest::newRow("--version, no handles") << u"--version"_s << false << 0 << version;
    QTest::newRow("Japanese option, no handles") << u"--ステージ"_s << false << 2 << japanese;
}

void TestConsole::answers() {
    QFETCH(QString, arguments);
    QFETCH(bool, handles);
    QFETCH(int, status);
    QFETCH(QString, shown);
    const QString program =
        QDir::toNativeSeparators(qEnvironmentVariable("TARVU_PROGRAM_DIR") + u"/tarvu.exe"_s);
    QVERIFY2(QFile::exists(program), qPrintable(program));
    clearScreen(m_screen);
    // As a player types it: cmd.exe /c takes the whole line between the outer quotes. Without
    // handles the program is started straight from the test, which owns the console.
    const QString quoted = u"\""_s + program + u"\" "_s + arguments;
    std::wstring line = (handles ? u"cmd.exe /c \""_s + quoted + u"\""_s : quoted).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!handles)
        startup.dwFlags = STARTF_USESTDHANDLES; // and each of them null
    PROCESS_INFORMATION process{};
    QVERIFY(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    const QString text = screenText(m_screen);
    QCOMPARE(int(exitCode), status);
    QVERIFY2(text.startsWith(shown), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
