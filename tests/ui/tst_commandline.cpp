// SPDX-License-Identifier: MIT
// The program's command line, run without a display: the questions are answered, anything else
// gets the usage and status 2, and a start with no display, or with a display that never
// answers, says so in one sentence.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

#ifndef Q_OS_WIN
namespace {

// An X server of the test's own on a display it picks itself. It dies with the test however the
// test ends, stopped or not.
class XServer {
public:
    bool start() {
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // It writes the number of the display it took to its standard output once it listens.
        m_process.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s});
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(-1))
                return false;
        m_display = u":"_s + QString::fromLatin1(m_process.readLine().trimmed());
        return true;
    }
    // The server keeps its socket open and takes connections, but answers none.
    void stop() const { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    [[nodiscard]] QString display() const { return m_display; }
    ~XServer() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace
#endif

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestCommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "none": unset; "stopped", "fifo": see below; else
                                          // the value of DISPLAY
    QTest::addColumn<QStringList>("environment"); // more variables, NAME=value
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error starts with

    // The whole usage up to the options, so that an option accepted but not listed is seen.
    const QString usage = u"Usage: tarvu [-h | --help | --version]\n"
                          u"Tarvu for Windows, a Japanese sliding-road puzzle. Started without\n"
                          u"options, it opens the game's window.\n\n"
                          u"  -h, --help  show this help and exit\n"
                          u"  --version   show the program's version and exit\n"_s;
    const QString noDisplay = u"tarvu: no display could be reached"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << u"none"_s << QStringList() << 0 << usage
                            << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << u"none"_s << QStringList() << 0 << usage
                        << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << u"none"_s << QStringList() << 0
                               << u"Tarvu for Windows 1.1.0\n"_s << QString();
    QTest::newRow("--help with --version") << QStringList{u"--version"_s, u"--help"_s} << u"none"_s
                                           << QStringList() << 0 << usage << QString();
    QTest::newRow("unknown option")
        << QStringList{u"--fullscreen"_s} << u"none"_s << QStringList() << 2 << QString()
        << u"tarvu: unknown option '--fullscreen'\n"_s;
    QTest::newRow("unknown option after --help")
        << QStringList{u"--help"_s, u"-x"_s} << u"none"_s << QStringList() << 2 << QString()
        << u"tarvu: unknown option '-x'\n"_s;
    QTest::newRow("a file name") << QStringList{u"tarvu.dat"_s} << u"none"_s << QStringList() << 2
                                 << QString() << u"tarvu: unknown option 'tarvu.dat'\n"_s;
#ifndef Q_OS_WIN
    // Windows always has its display: a start without options opens the game there.
    QTest::newRow("no DISPLAY") << QStringList{} << u"none"_s << QStringList() << 1 << QString()
                                << noDisplay;
    QTest::newRow("DISPLAY with no server")
        << QStringList{} << u":97531"_s << QStringList() << 1 << QString() << noDisplay;
    QTest::newRow("DISPLAY empty")
        << QStringList{} << QString() << QStringList() << 1 << QString() << noDisplay;
    // The program has no Wayland plugin: whatever the environment asks for, X is all it can use.
    const QStringList waylandSession{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s};
    QTest::newRow("Wayland session, no DISPLAY")
        << QStringList{} << u"none"_s << waylandSession << 1 << QString() << noDisplay;
    QTest::newRow("Wayland session, DISPLAY with no server")
        << QStringList{} << u":97531"_s << waylandSession << 1 << QString() << noDisplay;
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb")
        << QStringList{} << u"none"_s << QStringList{u"QT_QPA_PLATFORM=wayland;xcb"_s} << 1
        << QString() << noDisplay;
    QTest::newRow("QT_QPA_PLATFORM=xcb")
        << QStringList{} << u":97531"_s << QStringList{u"QT_QPA_PLATFORM=xcb"_s} << 1 << QString()
        << noDisplay;
    QTest::newRow("QT_QPA_PLATFORM=wayland")
        << QStringList{} << u"none"_s << QStringList{u"QT_QPA_PLATFORM=wayland"_s} << 1 << QString()
        << noDisplay;
    // A display that takes the connection and never answers, and an authority file that never
    // opens: the start gives up after its time limit.
    const QString noAnswer = u"tarvu: the display did not answer within 5 seconds"_s;
    QTest::newRow("X server stopped")
        << QStringList{} << u"stopped"_s << QStringList() << 1 << QString() << noAnswer;
    QTest::newRow("X server stopped, Wayland session")
        << QStringList{} << u"stopped"_s << waylandSession << 1 << QString() << noAnswer;
    QTest::newRow("XAUTHORITY a FIFO")
        << QStringList{} << u"fifo"_s << QStringList() << 1 << QString() << noAnswer;
#endif
}

void TestCommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A home of its own: a start that went too far would write there, never into the player's.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    for (const QString& entry : std::as_const(environment))
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
#ifndef Q_OS_WIN
    std::unique_ptr<XServer> server;
    if (display == u"stopped" || display == u"fifo") {
        server = std::make_unique<XServer>();
        QVERIFY(server->start());
        env.insert(u"DISPLAY"_s, server->display());
        if (display == u"stopped") {
            server->stop();
        } else {
            const QString fifo = home.filePath(u"authority"_s);
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            env.insert(u"XAUTHORITY"_s, fifo);
        }
    } else if (display != u"none") {
        env.insert(u"DISPLAY"_s, display);
    }
#endif
#ifdef Q_OS_WIN
    const QString program = qEnvironmentVariable("TARVU_PROGRAM_DIR") + u"/tarvu.exe"_s;
#else
    const QString program = qEnvironmentVariable("TARVU_PROGRAM_DIR") + u"/tarvu"_s;
#endif
    QVERIFY2(QFile::exists(program), qPrintable(program));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(program, arguments);
    QVERIFY(p.waitForFinished(-1));
    // Windows' C library writes a line break as CR LF.
    const QString stdOut = QString::fromUtf8(p.readAllStandardOutput()).replace(u"\r\n"_s, u"\n"_s);
    const QString stdErr = QString::fromUtf8(p.readAllStandardError()).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    if (status == 2)
        QVERIFY(stdErr.contains(u"Usage: tarvu"_s)); // the usage goes along
    if (status == 1)
        QCOMPARE(stdErr.count(u'\n'), 1); // one sentence, and nothing of the toolkit's
    // Nothing of the game was started: no settings, no player folder, no lock.
    QVERIFY(!QFile::exists(home.filePath(u"config"_s)));
    QVERIFY(!QFile::exists(home.filePath(u"data"_s)));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
