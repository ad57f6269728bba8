// SPDX-License-Identifier: MIT
// The resume after an Esc exit belongs to the game folder it was left in: copies of the game in
// other folders share the settings file, and none of them may take up or clear another's resume.
#include "core/formats/positionfile.h"
#include "core/gamefolder.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

#ifdef Q_OS_UNIX
namespace {
// Every file the game writes is put in place by one rename. A child process that arms this dies
// by SIGKILL just before the rename it names (1 for its first), as a kill at that moment would
// leave it; unarmed, renames run as ever.
int g_killBeforeRename = 0;
} // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_killBeforeRename > 0 && --g_killBeforeRename == 0)
        std::raise(SIGKILL);
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
#endif

namespace {

// One start of the game in `folder` over the settings file `ini`, as a new process makes it.
struct Start {
    UserSettingsStore store;
    Session session;

    Start(const QString& ini, const GameFolder& folder) : store(ini), session(folder, store) {
        (void)folder.makePlayerFolder();
        (void)session.loadRecords();
        messages = session.resumeOrStart().messages;
    }
    std::vector<Message> messages;
};

GameFolder folderOf(const QString& root, const QString& layout) {
    // "one:<path>" is a one-folder program, "installed:<data>:<player>" an installed one.
    const QStringList parts = layout.split(u':');
    if (parts[0] == u"one")
        return GameFolder(root + u'/' + parts[1]);
    return GameFolder(root + u'/' + parts[1], root + u'/' + parts[2]);
}

bool putStages(const GameFolder& folder) {
    return QDir().mkpath(folder.dataFolder()) &&
           QFile::copy(qEnvironmentVariable("TARVU_SOURCE_DIR") + u"/data/tarvu.dat"_s,
                       folder.dataFolder() + QLatin1StringView(kStageFileName));
}

} // namespace

class TestResume : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachFolderItsOwnResume_data();
    void eachFolderItsOwnResume();
    void copiesInterleaved_data();
    void copiesInterleaved();
    void killedAtEachRename_data();
    void killedAtEachRename();
    void earlierVersionsFlag();
};

void TestResume::eachFolderItsOwnResume_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondLeavesWithEsc"); // else with End, which writes no resume
    QTest::addColumn<bool>("sameFolder");          // the second names the first's folder otherwise

    QTest::newRow("one-folder copy, then the installed game")
        << u"one:build/game"_s << u"installed:usr/share:xdg/tarvu"_s << false << false;
    QTest::newRow("two installs with their own data folders, both left with Esc")
        << u"installed:opt1/share:p1"_s << u"installed:opt2/share:p2"_s << true << false;
    QTest::newRow("the installed game, then a one-folder copy left with Esc")
        << u"installed:usr/share:xdg/tarvu"_s << u"one:build/game"_s << true << false;
#ifndef Q_OS_WIN
    // QFile::link makes a shortcut on Windows, which no path goes through.
    QTest::newRow("one folder reached through a link")
        << u"one:build/game"_s << u"one:link"_s << false << true;
#endif
    // The list keeps each folder percent-encoded: these resume only when it is decoded again.
    QTest::newRow("folders with a blank and a percent sign, both left with Esc")
        << u"one:my games/tarvu"_s << u"one:100% tarvu"_s << true << false;
    QTest::newRow("folders with Japanese letters, both left with Esc")
        << u"one:ゲーム/たるぶ"_s << u"installed:usr/share:データ/たるぶ 2"_s << true << false;
    QTest::newRow("a semicolon, the list's separator, in the folder")
        << u"one:a;b"_s << u"one:a"_s << true << false;
}

void TestResume::eachFolderItsOwnResume() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondLeavesWithEsc);
    QFETCH(bool, sameFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(u"config/tarvu/tarvu.conf"_s);
    const GameFolder a = folderOf(dir.path(), first);
    QVERIFY(putStages(a));
    if (sameFolder)
        QVERIFY(QFile::link(a.dataFolder(), dir.filePath(u"link"_s)));
    const GameFolder b = folderOf(dir.path(), second);
    if (!sameFolder)
        QVERIFY(putStages(b));

    {
        // The first copy is left with Esc on stage 3 (a normal start opens stage 1).
        Start s(ini, a);
        QVERIFY(s.messages.empty());
        QVERIFY(s.session.chooseStage(3).done);
        QVERIFY(s.session.exitForResume().messages.empty());
    }
    {
        Start s(ini, b);
        if (sameFolder) {
            // The same folder under another name is the same game: it resumes.
            QCOMPARE(s.session.stage(), 3);
            return;
        }
        // Not this copy's resume: a normal start, said nothing, and the first's flag stays.
        QVERIFY(s.messages.empty());
        QCOMPARE(s.session.stage(), 1);
        QVERIFY(!QFile::exists(b.positionFile()));
        if (secondLeavesWithEsc) {
            QVERIFY(s.session.chooseStage(5).done);
            QVERIFY(s.session.exitForResume().messages.empty());
        }
    }
    {
        Start s(ini, a);
        QVERIFY(s.messages.empty());
        QCOMPARE(s.session.stage(), 3);
    }
    {
        // Its resume taken up, the first copy starts normally again, and the second's own
        // resume (if it left one) is still waiting for it.
        Start s(ini, a);
        QCOMPARE(s.session.stage(), 1);
        Start t(ini, b);
        QVERIFY(t.messages.empty());
        QCOMPARE(t.session.stage(), secondLeavesWithEsc ? 5 : 1);
    }
    // Once every resume is taken up, the flag reads as no resume to any version.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(u"Panic/taihenda"_s).toString(), u"0"_s);
}

void TestResume::copiesInterleaved_data() {
    QTest::addColumn<QStringList>("steps"); // "start A", "A stage N", "Esc A", "end A", …
    QTest::addColumn<int>("aResumes");      // the stage each opens at its next start
    QTest::addColumn<int>("bResumes");
    // Both started; B left with Esc, then A: A's write must not drop B's entry.
    QTest::newRow("both left with Esc, the later one started first")
        << QStringList{u"start A"_s, u"start B"_s,   u"B stage 5"_s,
                       u"Esc B"_s,   u"A stage 3"_s, u"Esc A"_s}
        << 3 << 5;
    // B's entry, taken up by B after A started, must not come back when A leaves with Esc.
    QTest::newRow("an entry taken up meanwhile stays taken up")
        << QStringList{u"start B"_s, u"B stage 5"_s, u"Esc B"_s,     u"start A"_s,
                       u"start B"_s, u"end B"_s,     u"A stage 3"_s, u"Esc A"_s}
        << 3 << 1;
    // A, started before B's Esc, takes up its own entry without touching B's.
    QTest::newRow("taking up one's own entry keeps the other's")
        << QStringList{u"start A"_s,   u"A stage 3"_s, u"Esc A"_s,     u"start B"_s, u"start A"_s,
                       u"B stage 5"_s, u"Esc B"_s,     u"A stage 2"_s, u"end A"_s}
        << 1 << 5;
}

// Two copies of the game in two folders, running at the same time over one settings file.
void TestResume::copiesInterleaved() {
    QFETCH(QStringList, steps);
    QFETCH(int, aResumes);
    QFETCH(int, bResumes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(u"tarvu.conf"_s);
    const GameFolder folders[2] = {folderOf(dir.path(), u"one:a"_s),
                                   folderOf(dir.path(), u"one:b"_s)};
    QVERIFY(putStages(folders[0]));
    QVERIFY(putStages(folders[1]));
    std::unique_ptr<Start> copies[2];
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        const bool isB = words.contains(u"B"_s);
        std::unique_ptr<Start>& copy = copies[isB ? 1 : 0];
        if (words[0] == u"start") {
            copy = std::make_unique<Start>(ini, folders[isB ? 1 : 0]);
            QVERIFY(copy->messages.empty());
        } else if (words[0] == u"end") {
            copy.reset();
        } else if (words[0] == u"Esc") {
            QVERIFY(copy->session.exitForResume().messages.empty());
            copy.reset();
        } else {
            QVERIFY(copy->session.chooseStage(words[2].toInt()).done);
        }
    }
    copies[0].reset();
    copies[1].reset();
    Start a(ini, folders[0]);
    QCOMPARE(a.session.stage(), aResumes);
    Start b(ini, folders[1]);
    QCOMPARE(b.session.stage(), bResumes);
}

void TestResume::killedAtEachRename_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("otherListed"); // another copy's folder waits in the list too
    QTest::newRow("Esc exit") << u"Esc"_s << false;
    QTest::newRow("Esc exit beside another copy's entry") << u"Esc"_s << true;
    QTest::newRow("the start taking up the only entry") << u"start"_s << false;
    QTest::newRow("the start taking up one of two entries") << u"start"_s << true;
}

// A change of the resume killed before each of the renames that put its files in place, and
// once not at all: every copy then finds the old resume state or the new one, never a flag that
// asks for an older position, and never another copy's entry gained or lost.
void TestResume::killedAtEachRename() {
#ifdef Q_OS_UNIX
    QFETCH(QString, action);
    QFETCH(bool, otherListed);
    const bool esc = action == u"Esc";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(u"tarvu.conf"_s);
    const GameFolder a = folderOf(dir.path(), u"one:a"_s);
    const GameFolder b = folderOf(dir.path(), u"one:b"_s);
    QVERIFY(putStages(a));
    QVERIFY(putStages(b));
    // Before: A's position saved on stage 2 and, for the start, A left with Esc on stage 3.
    {
        Start s(ini, a);
        QVERIFY(s.session.chooseStage(esc ? 2 : 3).done);
        QVERIFY(esc ? s.session.savePosition().done : s.session.exitForResume().done);
    }
    if (otherListed) {
        Start s(ini, b);
        QVERIFY(s.session.chooseStage(5).done);
        QVERIFY(s.session.exitForResume().done);
    }
    const QByteArray settingsBefore = coretest::readBytes(ini);
    const QByteArray positionBefore = coretest::readBytes(a.positionFile());
    auto resumes = [&](const GameFolder& f) {
        UserSettingsStore store(ini);
        Session session(f, store);
        return Settings(store).resumeAtStart(session.resumeFolder());
    };
    QCOMPARE(resumes(a), !esc);
    int killed = 0;
    for (int k = 1;; ++k) {
        QVERIFY(coretest::writeBytes(ini, settingsBefore));
        QVERIFY(coretest::writeBytes(a.positionFile(), positionBefore));
        // The child ends without unwinding, as the killed one would: no destructor writes.
        const pid_t pid = coretest::startChild([&]() -> int {
            if (esc) {
                Start s(ini, a);
                const bool chosen = s.session.chooseStage(3).done;
                g_killBeforeRename = k;
                _exit(chosen && s.session.exitForResume().done ? 0 : 1);
            }
            g_killBeforeRename = k;
            Start s(ini, a);
            _exit(s.session.stage() == 3 ? 0 : 1);
        });
        const int status = coretest::waitForChild(pid);
        QVERIFY(status != -1);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        QVERIFY2(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0),
                 qPrintable(u"before rename %1: status %2"_s.arg(k).arg(status)));
        // A resume asks for the position it was left with, whole.
        if (resumes(a)) {
            const Result<SavedPosition> p = readPositionFile(a.positionFile());
            QVERIFY2(
                p.ok() && p.value.stage == 3,
                qPrintable(u"killed before rename %1: the resume asks for stage %2"_s.arg(k).arg(
                    p.value.stage)));
        }
        QVERIFY2(resumes(b) == otherListed,
                 qPrintable(u"killed before rename %1: the other copy's entry changed"_s.arg(k)));
        if (!wasKilled) {
            QCOMPARE(resumes(a), esc); // done: the new state
            break;
        }
        ++killed;
    }
    // Each change puts in place one file or two: kills before one rename at least were tried.
    QVERIFY(killed >= 1);
    qInfo("%d kills, one before each rename", killed);
#else
    QSKIP("needs fork and signals");
#endif
}

// A settings file of an earlier version holds the flag alone: whichever copy starts first takes
// it up, as that version did.
void TestResume::earlierVersionsFlag() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(u"tarvu.conf"_s);
    const GameFolder a = folderOf(dir.path(), u"one:game"_s);
    QVERIFY(putStages(a));
    {
        Start s(ini, a);
        QVERIFY(s.session.chooseStage(4).done);
        QVERIFY(s.session.exitForResume().messages.empty());
    }
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write("[Panic]\r\ntaihenda=1\r\n") > 0);
    f.close();
    {
        Start s(ini, a);
        QVERIFY(s.messages.empty());
        QCOMPARE(s.session.stage(), 4);
    }
    Start s(ini, a);
    QCOMPARE(s.session.stage(), 1);
}

QTEST_GUILESS_MAIN(TestResume)
#include "tst_resume.moc"
