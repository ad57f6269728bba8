// SPDX-License-Identifier: MIT
// A full disk: on a small file system the test mounts (a tmpfs; only where the test runs as root
// and may mount), every writer of the game (settings, record file, saved position, solution file)
// meets 0, 1 and 2 free pages. The write fails and says so, the old file stays whole byte for
// byte, nothing half-written is left; once there is room, the same write goes through and its
// bytes read back. The Esc exit fails too, so that the game stays open. Nothing is ever written
// to a device.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/formats/solutionfile.h"
#include "core/formats/textio.h"
#include "core/session.h"
#include "core/settings.h"
#include "support/boards.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

constexpr qint64 kPage = 4096;

#ifdef Q_OS_LINUX
// A tmpfs of 64 KiB over a temporary folder, unmounted however the test ends.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    QString why;
    SmallDisk() {
        if (::geteuid() != 0) {
            why = u"mounting the small file system needs root"_s;
            return;
        }
        mounted =
            dir.isValid() && ::mount("tarvu-test", QFile::encodeName(dir.path()).constData(),
                                     "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") == 0;
        if (!mounted)
            why = u"this machine does not let the test mount a tmpfs: "_s + qt_error_string(errno);
    }
    ~SmallDisk() {
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Fills the disk, then frees `pages` pages of it again.
    bool fillLeaving(int pages) {
        const int fd = ::open(QFile::encodeName(path(u"filler"_s)).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(int(kPage), 'f');
        qint64 size = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            size += n;
        }
        const bool ok =
            size >= pages * kPage && ::ftruncate(fd, size - pages * kPage) == 0 && ::fsync(fd) == 0;
        ::close(fd);
        return ok;
    }
    bool makeRoom() { return QFile::remove(path(u"filler"_s)); }
};
#endif

// Three pages and more of new content, so that no free page count in the table can take it.
QString longText() {
    return QString(3 * int(kPage) + 100, u'あ');
}

SavedPosition longPosition() {
    return {5, 3, {}, 0, MoveLog(QString(3 * int(kPage) + 100, u'R'))};
}

struct Attempt {
    bool ok = false;
    QString reason;
};

// Writes the new content with the writer named; `file` is the file it writes.
[[maybe_unused]] Attempt write(const QString& writer, const QString& folder, const QString& file) {
    if (writer == u"settings") {
        UserSettingsStore s(file);
        const bool ok = s.setValue(u"Option"_s, u"Character"_s, longText());
        return {ok, ok ? QString() : s.writeProblem()};
    }
    if (writer == u"record file") {
        RecordTable t;
        for (int stage = 1; stage <= kStageCount; ++stage)
            t[stage] = {u"2026/12/20"_s, u"12:00:00"_s, 5, QString(50, u'名')};
        const Result<SavedRecords> save = saveRecordFile(file, t);
        return {save.ok(), save.error};
    }
    const MoveLog log(QString(3 * int(kPage) + 100, u'R'));
    const Result<void> w = writer == u"saved position" ? writePositionFile(file, longPosition())
                                                       : writeSolutionFile(file, log);
    Q_UNUSED(folder);
    return {w.ok(), w.error};
}

[[maybe_unused]] QString fileNameOf(const QString& writer) {
    return writer == u"settings"         ? u"tarvu.conf"_s
           : writer == u"record file"    ? u"tarvu.rec"_s
           : writer == u"saved position" ? u"tarvu.bku"_s
                                         : u"tarvu.5"_s;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writers_data();
    void writers();
    void escapeStaysOpen_data();
    void escapeStaysOpen();
};

void TestFullDisk::writers_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("freePages");
    for (const char* writer : {"settings", "record file", "saved position", "solution file"})
        for (int pages : {0, 1, 2})
            QTest::addRow("%s, %d free pages", writer, pages)
                << QString::fromLatin1(writer) << pages;
}

void TestFullDisk::writers() {
#ifdef Q_OS_LINUX
    QFETCH(QString, writer);
    QFETCH(int, freePages);
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP(qPrintable(disk.why));
    const QString file = disk.path(fileNameOf(writer));
    // An old file of the kind, written by the writer itself while there is room.
    QByteArray old;
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        old = writer == u"settings"      ? QByteArray("[Option]\nPlayerName=old\n")
              : writer == u"record file" ? formatRecordFile(RecordTable{}).toUtf8()
                                         : QByteArray("\"RRLL\"\r\n");
        if (writer == u"saved position")
            old = formatPosition(SavedPosition{}).toUtf8();
        QCOMPARE(f.write(old), old.size());
    }
    QVERIFY(disk.fillLeaving(freePages));
    const Attempt full = write(writer, disk.dir.path(), file);
    QVERIFY(!full.ok);
    QVERIFY2(!full.reason.isEmpty(), "the failure is said");
    QCOMPARE(coretest::readBytes(file), old);
    QCOMPARE(coretest::entries(disk.dir.path()), QStringList({u"filler"_s, fileNameOf(writer)}));
    // With room again the same write goes through, and the file holds what was meant.
    QVERIFY(disk.makeRoom());
    const Attempt roomy = write(writer, disk.dir.path(), file);
    QVERIFY2(roomy.ok, qPrintable(roomy.reason));
    const QByteArray now = coretest::readBytes(file);
    if (writer == u"settings")
        QVERIFY(now.contains("Character=" + longText().toUtf8() + '\n') &&
                now.contains("PlayerName=old\n"));
    else if (writer == u"record file")
        QCOMPARE(readRecordFile(file).value.table[100].name, QString(50, u'名'));
    else if (writer == u"saved position")
        QCOMPARE(now, formatPosition(longPosition()).toUtf8());
    else
        QCOMPARE(readSolutionFile(file).value.size(), 3 * kPage + 100);
    QCOMPARE(coretest::entries(disk.dir.path()), QStringList{fileNameOf(writer)});
#else
    QSKIP("mounts a tmpfs: Linux only");
#endif
}

void TestFullDisk::escapeStaysOpen_data() {
    QTest::addColumn<int>("freePages");
    QTest::newRow("0 free pages") << 0;
    QTest::newRow("1 free page") << 1;
}

// The Esc exit writes the resume flag and the position; on a full disk it is not done, so the
// window stays open, and the settings file stays as it was.
void TestFullDisk::escapeStaysOpen() {
#ifdef Q_OS_LINUX
    QFETCH(int, freePages);
    SmallDisk disk;
    if (!disk.mounted)
        QSKIP(qPrintable(disk.why));
    {
        QFile f(disk.path(u"tarvu.dat"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < kStageCount; ++i)
            f.write(tarvu::test::stageFileLine(tarvu::test::straightRoad()) + "\r\n");
    }
    const QString conf = disk.path(u"tarvu.conf"_s);
    const QByteArray old = "[Option]\nBeepSw=1\nCharacter=" + QByteArray(3 * kPage, 'c') +
                           "\nPlayerName=old\n\n[Panic]\ntaihenda=0\n";
    {
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    UserSettingsStore store(conf);
    Session session(GameFolder(disk.dir.path()), store);
    QVERIFY(session.loadStage(1).done);
    QVERIFY(disk.fillLeaving(freePages));
    const Outcome o = session.exitForResume();
    QVERIFY(!o.done);
    QVERIFY(!o.messages.empty());
    QCOMPARE(coretest::readBytes(conf), old);
    // The position is written before the flag that asks for it: it may be there, whole, but no
    // resume asks for it.
    if (QFile::exists(disk.path(u"tarvu.bku"_s)))
        QVERIFY(readPositionFile(disk.path(u"tarvu.bku"_s)).ok());
#else
    QSKIP("mounts a tmpfs: Linux only");
#endif
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
