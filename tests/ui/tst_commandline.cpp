// SPDX-License-Identifier: MIT
// The program's command line, run without a display: the questions are answered, anything else
// gets the usage and status 2, and a start with no display says so in one sentence.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestCommandLine::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "none": unset; else the value of DISPLAY
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error starts with

    const QString usage = u"Usage: tarvu [--help | --version]\n"_s;
    const QString noDisplay = u"tarvu: no display could be reached"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << u"none"_s << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << u"none"_s << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << u"none"_s << 0
                               << u"Tarvu for Windows 1.1.0\n"_s << QString();
    QTest::newRow("--help with --version")
        << QStringList{u"--version"_s, u"--help"_s} << u"none"_s << 0 << usage << QString();
    QTest::newRow("unknown option") << QStringList{u"--fullscreen"_s} << u"none"_s << 2 << QString()
                                    << u"tarvu: unknown option '--fullscreen'\n"_s;
    QTest::newRow("unknown option after --help")
        << QStringList{u"--help"_s, u"-x"_s} << u"none"_s << 2 << QString()
        << u"tarvu: unknown option '-x'\n"_s;
    QTest::newRow("a file name") << QStringList{u"tarvu.dat"_s} << u"none"_s << 2 << QString()
                                 << u"tarvu: unknown option 'tarvu.dat'\n"_s;
#ifndef Q_OS_WIN
    // Windows always has its display: a start without options opens the game there.
    QTest::newRow("no DISPLAY") << QStringList{} << u"none"_s << 1 << QString() << noDisplay;
    QTest::newRow("DISPLAY with no server")
        << QStringList{} << u":97531"_s << 1 << QString() << noDisplay;
    QTest::newRow("DISPLAY empty") << QStringList{} << QString() << 1 << QString() << noDisplay;
#endif
}

void TestCommandLine::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A home of its own: a start that went too far would write there, never into the player's.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    if (display != u"none")
        env.insert(u"DISPLAY"_s, display);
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
