// SPDX-License-Identifier: MIT
// The resume after an Esc exit belongs to the game folder it was left in: copies of the game in
// other folders share the settings file, and none of them may take up or clear another's resume.
#include "core/gamefolder.h"
#include "core/session.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// One start of the game in `folder` over the settings file `ini`, as a new process makes it.
struct Start {
    QtSettingsStore store;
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
