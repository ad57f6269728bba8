// SPDX-License-Identifier: MIT
// The player's folder must be the player's: one that another user owns or may write into is
// refused and nothing is written there (as SSH treats ~/.ssh). No writer writes through a link,
// whatever it names, and a backup is never a link. New files get the player's umask or tighter,
// and a copy of a file is never readable by more people than the file was. As root the cases run
// with two throw-away user numbers: 65534 plays, 65533 is the other user.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/formats/solutionfile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "core/settings.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

[[maybe_unused]] RecordTable oneRecord() {
    RecordTable t;
    t[1] = {u"2026/12/20"_s, u"12:00:00"_s, 5, u"名前"_s};
    return t;
}

#ifdef Q_OS_UNIX
constexpr uid_t kPlayer = coretest::kUnprivilegedUser;
constexpr uid_t kOther = 65533;

// Runs check as the player, user 65534: the shared helper drops root to that user in a child.
bool asPlayer(const std::function<bool()>& check) {
    return coretest::asUnprivileged(check);
}
#endif

} // namespace

class TestPlayerFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownership_data();
    void ownership();
    void linksRefused_data();
    void linksRefused();
    void folderReachedThroughALink_data();
    void folderReachedThroughALink();
    void backupNeverALink();
    void modes_data();
    void modes();
};

void TestPlayerFolder::ownership_data() {
    QTest::addColumn<QString>("owner"); // "player" or "other"
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("written");
    QTest::newRow("own, 0700") << u"player"_s << 0700 << false << true;
    QTest::newRow("own, 0755") << u"player"_s << 0755 << false << true;
    QTest::newRow("own, 0775") << u"player"_s << 0775 << true << false;
    QTest::newRow("own, 0777") << u"player"_s << 0777 << true << false;
    QTest::newRow("own, 1777") << u"player"_s << 01777 << true << false;
    QTest::newRow("another user's, 0777") << u"other"_s << 0777 << true << false;
    QTest::newRow("another user's, 0700 (not writable)") << u"other"_s << 0700 << false << false;
}

void TestPlayerFolder::ownership() {
#ifdef Q_OS_UNIX
    QFETCH(QString, owner);
    QFETCH(int, mode);
    QFETCH(bool, refused);
    QFETCH(bool, written);
    if (owner == u"other" && ::geteuid() != 0)
        QSKIP("a folder of another user's needs root to make");
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QFile::setPermissions(top.path(), QFileDevice::Permissions(0x7755)));
    const QString path = top.filePath(u"tarvu"_s);
    QVERIFY(QDir().mkdir(path));
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() == 0)
        QCOMPARE(::chown(name.constData(), owner == u"player" ? kPlayer : kOther,
                         owner == u"player" ? kPlayer : kOther),
                 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    const GameFolder folder(path);
    const bool passed = asPlayer([&] {
        const QString problem = folder.playerFolderProblem();
        if (problem.isEmpty() == refused)
            return false;
        const Result<SavedRecords> save = saveRecordFile(folder.recordFile(), oneRecord());
        const Result<void> solution = writeSolutionFile(folder.solutionFile(5), MoveLog(u"RL"_s));
        const Result<void> position = writePositionFile(folder.positionFile(), SavedPosition{});
        if (save.ok() != written || solution.ok() != written || position.ok() != written)
            return false;
        // Every refusal says why, and the records file is named.
        if (!written && (save.error.isEmpty() || solution.error.isEmpty() ||
                         position.error.isEmpty() || !save.error.contains(u"tarvu.rec"_s)))
            return false;
        if (refused && (!save.error.contains(problem) || !solution.error.contains(problem)))
            return false;
        return written ? coretest::entries(path).size() == 3 : coretest::entries(path).isEmpty();
    });
    QVERIFY(passed);
#else
    QSKIP("needs Unix owners and modes");
#endif
}

// A link under the game's name, to one of the player's own files outside the folder: nothing is
// written through it, and the file it names stays as it was.
void TestPlayerFolder::linksRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("tarvu.rec to a diary") << u"tarvu.rec"_s;
    QTest::newRow("tarvu.5 to a to-do list") << u"tarvu.5"_s;
    QTest::newRow("tarvu.bku to notes") << u"tarvu.bku"_s;
    QTest::newRow("tarvu.conf to a file") << u"tarvu.conf"_s;
}

void TestPlayerFolder::linksRefused() {
#ifdef Q_OS_UNIX
    QFETCH(QString, name);
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString outside = top.filePath(u"diary.txt"_s);
    const QByteArray diary = "the player's own words\n";
    QVERIFY(coretest::writeBytes(outside, diary));
    const QString path = top.filePath(u"tarvu"_s);
    QVERIFY(QDir().mkdir(path));
    const GameFolder folder(path);
    const QString link = folder.playerFolder() + name;
    QVERIFY(QFile::link(outside, link));
    QString reason;
    bool ok = true;
    if (name == u"tarvu.rec") {
        const Result<SavedRecords> s = saveRecordFile(link, oneRecord());
        ok = s.ok();
        reason = s.error;
    } else if (name == u"tarvu.5") {
        const Result<void> w = writeSolutionFile(link, MoveLog(u"RRLL"_s));
        ok = w.ok();
        reason = w.error;
    } else if (name == u"tarvu.bku") {
        const Result<void> w = writePositionFile(link, SavedPosition{});
        ok = w.ok();
        reason = w.error;
    } else {
        UserSettingsStore s(link);
        ok = s.setValue(u"Option"_s, u"PlayerName"_s, u"x"_s);
        reason = s.writeProblem();
    }
    QVERIFY(!ok);
    QVERIFY(reason.contains(u"リンク"_s));
    QCOMPARE(coretest::readBytes(outside), diary);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(coretest::entries(path), QStringList{name});
#else
    QSKIP("needs links");
#endif
}

// The player's folder reached through a link: the player's own link, or root's, leads where they
// meant; one another user made could be repointed by that user at any folder of the player's, so
// the folder is refused and nothing is written there.
void TestPlayerFolder::folderReachedThroughALink_data() {
    QTest::addColumn<QString>("linkOwner"); // "player", "other" or "root"
    QTest::addColumn<bool>("refused");
    QTest::newRow("the player's own link") << u"player"_s << false;
    QTest::newRow("root's link") << u"root"_s << false;
    QTest::newRow("another user's link") << u"other"_s << true;
}

void TestPlayerFolder::folderReachedThroughALink() {
#ifdef Q_OS_UNIX
    QFETCH(QString, linkOwner);
    QFETCH(bool, refused);
    const bool root = ::geteuid() == 0;
    if (linkOwner != u"player" && !root)
        QSKIP("a link of another user's needs root to make");
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QFile::setPermissions(top.path(), QFileDevice::Permissions(0x7755)));
    const QString real = top.filePath(u"real"_s);
    QVERIFY(QDir().mkdir(real));
    const QString link = top.filePath(u"tarvu"_s);
    QVERIFY(QFile::link(real, link));
    if (root) {
        QCOMPARE(::chown(QFile::encodeName(real).constData(), kPlayer, kPlayer), 0);
        const uid_t owner = linkOwner == u"player" ? kPlayer : linkOwner == u"other" ? kOther : 0;
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0700), 0);
    const GameFolder folder(link);
    const bool passed = asPlayer([&] {
        const QString problem = folder.playerFolderProblem();
        const Result<SavedRecords> save = saveRecordFile(folder.recordFile(), oneRecord());
        if (problem.isEmpty() == refused || save.ok() == refused) {
            std::fprintf(stderr, "problem \"%s\", record write %s\n", qPrintable(problem),
                         save.ok() ? "done" : qPrintable(save.error));
            return false;
        }
        return !refused || save.error.contains(problem);
    });
    QVERIFY(passed);
    QCOMPARE(coretest::entries(real).size(), refused ? 0 : 1);
#else
    QSKIP("needs links");
#endif
}

// A damaged record file is copied before it is rewritten; a link named tarvu.rec.bak is no copy,
// even when what it names holds the same bytes: the copy goes beside it under a dated name, and
// the file the link names is untouched.
void TestPlayerFolder::backupNeverALink() {
#ifdef Q_OS_UNIX
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString path = top.filePath(u"tarvu"_s);
    QVERIFY(QDir().mkdir(path));
    const GameFolder folder(path);
    const QByteArray damaged = "\"2026/12/20\",\"12:00:00\",5,\"a\"\r\nnot a record\r\n";
    QVERIFY(coretest::writeBytes(folder.recordFile(), damaged));
    const QString secret = top.filePath(u"secret.txt"_s);
    QVERIFY(coretest::writeBytes(secret, damaged));
    QVERIFY(QFile::link(secret, folder.recordFile() + u".bak"_s));
    const Result<SavedRecords> s = saveRecordFile(folder.recordFile(), oneRecord());
    QVERIFY2(s.ok(), qPrintable(s.error));
    QVERIFY(s.value.backup != u"tarvu.rec.bak"_s);
    QVERIFY(QFileInfo(folder.playerFolder() + s.value.backup).isFile());
    QVERIFY(!QFileInfo(folder.playerFolder() + s.value.backup).isSymLink());
    QCOMPARE(coretest::readBytes(folder.playerFolder() + s.value.backup), damaged);
    QCOMPARE(coretest::readBytes(secret), damaged);
#else
    QSKIP("needs links");
#endif
}

void TestPlayerFolder::modes_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("oldMode"); // the record file before: 0 for none
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("damaged"); // the old file is damaged: a backup is made of it
    QTest::newRow("new file, umask 022") << 022 << 0 << 0644 << false;
    QTest::newRow("new file, umask 077") << 077 << 0 << 0600 << false;
    QTest::newRow("replacing a 0600 file, umask 022") << 022 << 0600 << 0600 << false;
    QTest::newRow("replacing a 0666 file, umask 022") << 022 << 0666 << 0644 << false;
    QTest::newRow("backup of a 0600 file, umask 022") << 022 << 0600 << 0600 << true;
}

void TestPlayerFolder::modes() {
#ifdef Q_OS_UNIX
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(int, expected);
    QFETCH(bool, damaged);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    const QByteArray file = QFile::encodeName(folder.recordFile());
    if (oldMode != 0) {
        QVERIFY(coretest::writeBytes(folder.recordFile(),
                                     damaged ? QByteArray("garbage\r\n")
                                             : formatRecordFile(RecordTable{}).toUtf8()));
        QCOMPARE(::chmod(file.constData(), mode_t(oldMode)), 0);
    }
    const mode_t before = ::umask(mode_t(umask));
    const Result<SavedRecords> s = saveRecordFile(folder.recordFile(), oneRecord());
    ::umask(before);
    QVERIFY2(s.ok(), qPrintable(s.error));
    const QString made = damaged ? folder.playerFolder() + s.value.backup : folder.recordFile();
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(made).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), expected);
#else
    QSKIP("needs Unix modes");
#endif
}

QTEST_GUILESS_MAIN(TestPlayerFolder)
#include "tst_playerfolder.moc"
