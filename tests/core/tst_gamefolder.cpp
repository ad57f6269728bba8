// SPDX-License-Identifier: MIT
// Where the game finds its files: a one-folder program keeps everything beside itself; an
// installed one reads what came with it from the install's data folder and keeps the player's
// files in the player's data folder.
#include "core/gamefolder.h"
#include "installpaths.h"
#include "support/coretest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestGameFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decision_data();
    void decision();
    void playerFolderIsThePlayersAlone();
    void homeFolder_data();
    void homeFolder();
};

void TestGameFolder::decision_data() {
    QTest::addColumn<QString>("besideProgram"); // what stands beside the program: "stages", a
                                                // "folder" named like the stage file, or nothing
    QTest::addColumn<QString>("xdgDataHome");   // "<root>" stands for the test's folder
    QTest::addColumn<bool>("ownStages");        // the player put a stage file of their own
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("player"); // the player's folder, from <root>
    QTest::addColumn<QString>("stages"); // the stage file used, from <root>

    QTest::newRow("one folder") << u"stages"_s << u"<root>/xdg"_s << false << false
                                << u"prefix/games"_s << u"prefix/games/tarvu.dat"_s;
    QTest::newRow("one folder, a stage file in the player's folder too")
        << u"stages"_s << QString() << true << false << u"prefix/games"_s
        << u"prefix/games/tarvu.dat"_s;
    QTest::newRow("installed, XDG_DATA_HOME set")
        << QString() << u"<root>/xdg"_s << false << true << u"xdg/tarvu"_s
        << u"prefix/share/games/tarvu/tarvu.dat"_s;
    QTest::newRow("installed, XDG_DATA_HOME unset")
        << QString() << QString() << false << true << u"home/.local/share/tarvu"_s
        << u"prefix/share/games/tarvu/tarvu.dat"_s;
    QTest::newRow("installed, XDG_DATA_HOME relative: ignored")
        << QString() << u"xdg"_s << false << true << u"home/.local/share/tarvu"_s
        << u"prefix/share/games/tarvu/tarvu.dat"_s;
    QTest::newRow("installed, the player's own stage file")
        << QString() << u"<root>/xdg"_s << true << true << u"xdg/tarvu"_s
        << u"xdg/tarvu/tarvu.dat"_s;
    QTest::newRow("installed, a folder named like the stage file beside the program")
        << u"folder"_s << QString() << false << true << u"home/.local/share/tarvu"_s
        << u"prefix/share/games/tarvu/tarvu.dat"_s;
}

void TestGameFolder::decision() {
    QFETCH(QString, besideProgram);
    QFETCH(QString, xdgDataHome);
    QFETCH(bool, ownStages);
    QFETCH(bool, installed);
    QFETCH(QString, player);
    QFETCH(QString, stages);
    // The install's data folder as the build placed it: prefix/share/games/tarvu on Linux,
    // "data" beside the program on Windows.
    const QString shipped =
        QDir::cleanPath(u"prefix/games/"_s + QLatin1StringView(kInstalledDataFolder));
    stages.replace(u"prefix/share/games/tarvu"_s, shipped);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir r(root.path());
    QVERIFY(r.mkpath(u"prefix/games"_s) && r.mkpath(shipped) && r.mkpath(u"home"_s));
    QVERIFY(coretest::writeBytes(r.filePath(shipped + u"/tarvu.dat"_s), "shipped"));
    if (besideProgram == u"stages")
        QVERIFY(coretest::writeBytes(r.filePath(u"prefix/games/tarvu.dat"_s), "beside"));
    else if (besideProgram == u"folder")
        QVERIFY(r.mkpath(u"prefix/games/tarvu.dat"_s));
    const QString xdg = QString(xdgDataHome).replace(u"<root>"_s, root.path());
    const QString home = r.filePath(u"home"_s);
    if (ownStages) {
        const QString own = xdg.isEmpty() ? home + u"/.local/share"_s : xdg;
        QVERIFY(QDir().mkpath(own + u"/tarvu"_s));
        QVERIFY(coretest::writeBytes(own + u"/tarvu/tarvu.dat"_s, "own"));
    }

    const GameFolder f = GameFolder::locate(r.filePath(u"prefix/games"_s), xdg, home);
    auto at = [&](const QString& p) { return QDir::cleanPath(r.filePath(p)); };
    auto clean = [](const QString& p) { return QDir::cleanPath(QDir::fromNativeSeparators(p)); };
    QCOMPARE(f.installed(), installed);
    QCOMPARE(clean(f.playerFolder()), at(player));
    QCOMPARE(clean(f.dataFolder()), at(installed ? shipped : u"prefix/games"_s));
    QVERIFY(f.playerFolder().endsWith(QDir::separator()) &&
            f.dataFolder().endsWith(QDir::separator()));
    QCOMPARE(clean(f.stageFile()), at(stages));
    // What the game writes and reads back lives in the player's folder; what came with it in the
    // data folder.
    QCOMPARE(clean(f.recordFile()), at(player + u"/tarvu.rec"_s));
    QCOMPARE(clean(f.positionFile()), at(player + u"/tarvu.bku"_s));
    QCOMPARE(clean(f.solutionFile(37)), at(player + u"/tarvu.37"_s));
    QCOMPARE(clean(f.lockFile()), at(player + u"/tarvu.lock"_s));
    QCOMPARE(clean(f.warningSound()), clean(f.dataFolder() + u"beep.wav"_s));
    QCOMPARE(clean(f.helpFile()), clean(f.dataFolder() + u"tarvu.hlp"_s));
    QCOMPARE(clean(f.englishHelpFile()), clean(f.dataFolder() + u"tarvu_en.hlp"_s));
}

// Made on the first start, readable by the player alone, every folder on the way included; a
// folder that is there is left as it is.
void TestGameFolder::playerFolderIsThePlayersAlone() {
#ifdef Q_OS_WIN
    QSKIP("on Windows the profile's access list keeps the player's folder theirs; the mode bits "
          "this checks mean nothing there");
#endif
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString base = root.filePath(u"home/.local/share"_s);
    const GameFolder f(root.filePath(u"data"_s), base + u"/tarvu"_s);
    QVERIFY(!QFileInfo::exists(f.playerFolder()));
    QVERIFY(f.makePlayerFolder());
    const auto alone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& made :
         {base + u"/tarvu"_s, base, root.filePath(u"home/.local"_s), root.filePath(u"home"_s)}) {
        QVERIFY2(QFileInfo(made).isDir(), qPrintable(made));
        const QFileDevice::Permissions p = QFile::permissions(made);
        QVERIFY2((p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther)) ==
                         0 &&
                     (p & alone) == alone,
                 qPrintable(made));
    }
    QVERIFY(f.makePlayerFolder()); // there already: fine

    // A file where the folder should be: it cannot be made.
    QVERIFY(coretest::writeBytes(root.filePath(u"blocked"_s), "x"));
    QVERIFY(!GameFolder(root.path(), root.filePath(u"blocked/tarvu"_s)).makePlayerFolder());
}

// HOME counts only as an absolute path; relative, empty or unset, the account's own home from the
// password database is taken, so the player's files never land in whatever folder the game was
// started from, nor at the root.
void TestGameFolder::homeFolder_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected"); // "<account>" stands for the password database's
    QTest::newRow("absolute") << u"/srv/players/hanako"_s << u"/srv/players/hanako"_s;
    QTest::newRow("absolute, not clean")
        << u"/srv//players/./x/../hanako/"_s << u"/srv/players/hanako"_s;
    QTest::newRow("relative") << u"relhome"_s << u"<account>"_s;
    QTest::newRow("relative, from here") << u"./home"_s << u"<account>"_s;
    QTest::newRow("a tilde, unexpanded") << u"~"_s << u"<account>"_s;
    QTest::newRow("empty or unset") << QString() << u"<account>"_s;
}

void TestGameFolder::homeFolder() {
#ifdef Q_OS_UNIX
    QFETCH(QString, home);
    QFETCH(QString, expected);
    const passwd* account = ::getpwuid(::geteuid());
    QVERIFY(account && account->pw_dir && account->pw_dir[0] == '/');
    expected.replace(u"<account>"_s, QDir::cleanPath(QFile::decodeName(account->pw_dir)));
    const QString got = GameFolder::homeFolder(home);
    QCOMPARE(got, expected);
    QVERIFY(QDir::isAbsolutePath(got));
    // The player's folder of an installed game follows it.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const GameFolder f = GameFolder::locate(root.path(), QString(), got);
    QCOMPARE(QDir::cleanPath(f.playerFolder()), got + u"/.local/share/tarvu"_s);
#else
    QSKIP("the password database is a POSIX one");
#endif
}

QTEST_GUILESS_MAIN(TestGameFolder)
#include "tst_gamefolder.moc"
