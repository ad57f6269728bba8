// SPDX-License-Identifier: MIT
// What a real folder can hold under a data file's name besides the file itself: a pipe, a folder,
// a link to a device, a file far too large, a file that may not be read. Every reader refuses
// each at once, naming the file and saying why (a pipe would otherwise block the program for
// good, a device fill its memory), and no writer writes through a link to anything but a file.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "support/coretest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

struct Reader {
    QString fileName;
    qint64 limit;
    QByteArray good; // contents the reader accepts
    // Runs the reader over the program folder (the file's folder) and gives its message, empty
    // when it read the file; *ok tells whether it read it.
    std::function<QString(const GameFolder& folder, bool* ok)> read;
};

QByteArray goodRecords() {
    return QByteArray("\"d\",\"t\",5,\"n\"\r\n").repeated(100);
}

Reader readerFor(const QString& which) {
    if (which == u"stage file")
        return {u"tarvu.dat"_s, kStageFileLimit, "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0\r\n",
                [](const GameFolder& folder, bool* ok) {
                    const Result<Stage> r = readStage(folder.stageFile(), 1);
                    *ok = r.ok();
                    return r.error;
                }};
    if (which == u"record file")
        return {u"tarvu.rec"_s, kRecordFileLimit, goodRecords(),
                [](const GameFolder& folder, bool* ok) {
                    const Result<RecordText> r = readRecordFile(folder.recordFile());
                    *ok = r.ok();
                    return r.error;
                }};
    if (which == u"saved position")
        return {u"tarvu.bku"_s, kMoveFileLimit, "1,0,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0\r\n\"\"\r\n",
                [](const GameFolder& folder, bool* ok) {
                    const Result<SavedPosition> r = readPositionFile(folder.positionFile());
                    *ok = r.ok();
                    return r.error;
                }};
    if (which == u"solution file")
        return {u"tarvu.5"_s, kMoveFileLimit, "\"RRLL\"\r\n",
                [](const GameFolder& folder, bool* ok) {
                    const Result<MoveLog> r = readSolutionFile(folder.solutionFile(5));
                    *ok = r.ok();
                    return r.error;
                }};
    const bool msdos = which == u"MS-DOS merge source";
    return {msdos ? u"tarvu.std"_s : u"tarvu.rec"_s, kRecordFileLimit,
            msdos ? QByteArray("x,y,26-01-02,10:11,7,z,n\r\n") : goodRecords(),
            [msdos](const GameFolder& folder, bool* ok) {
                // The source is another folder's file; the local folder must stay untouched.
                QTemporaryDir local;
                RecordTable t;
                const MergeSource source =
                    msdos ? MergeSource::MsDos : MergeSource::OtherInstallation;
                const Result<void> m =
                    mergeRecordFile(GameFolder(local.path()).recordFile(), t,
                                    mergeSourcePath(folder.playerFolder(), source), source);
                *ok = m.status == Status::Ok;
                if (!*ok && !coretest::entries(local.path()).isEmpty())
                    return u"the merge wrote into the local folder"_s;
                return m.error;
            }};
}

const char* const kReaders[] = {"stage file",    "record file",         "saved position",
                                "solution file", "record merge source", "MS-DOS merge source"};

// Makes the odd thing under `path`; false when this system cannot.
bool makeOdd(const QString& kind, const QString& path, const Reader& r) {
    if (kind == u"regular file")
        return coretest::writeBytes(path, r.good);
    if (kind == u"folder")
        return QDir().mkdir(path);
    if (kind == u"too large") {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(r.good) > 0 && f.resize(r.limit + 1);
    }
#ifdef Q_OS_UNIX
    if (kind == u"pipe")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"link to a device")
        return coretest::makeDeviceNode(path + u".zero"_s, 5) &&
               QFile::link(path + u".zero"_s, path);
    if (kind == u"link to nothing")
        return QFile::link(path + u".gone"_s, path);
    if (kind == u"not readable")
        return coretest::writeBytes(path, r.good) && QFile::setPermissions(path, {});
#endif
    return false;
}

} // namespace

class TstOddFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data();
    void readers();
    void writersNeverWriteThroughALink_data();
    void writersNeverWriteThroughALink();
};

void TstOddFiles::readers_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why"); // part of the message; empty: the reader reads the file
    const std::pair<const char*, QString> kinds[] = {
        {"regular file", QString()},
        {"folder", u"通常のファイルではありません"_s},
        {"too large", u"大きすぎます"_s},
#ifdef Q_OS_UNIX
        {"pipe", u"通常のファイルではありません"_s},
        {"link to a device", u"通常のファイルではありません"_s},
        {"link to nothing", u"リンク先"_s},
        {"not readable", u"ermission"_s}, // the system's reason: "Permission denied"
#endif
    };
    for (const char* reader : kReaders)
        for (const auto& [kind, why] : kinds)
            QTest::addRow("%s, %s", reader, kind)
                << QString::fromLatin1(reader) << QString::fromLatin1(kind) << why;
}

void TstOddFiles::readers() {
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const Reader r = readerFor(reader);
    // A folder under the source's name: the merge command tells the player there is no such
    // file before it reads (the merge buttons' tests show that); the merge itself refuses it and
    // names it all the same.
    if (kind == u"link to a device" && !coretest::canMakeDeviceNodes())
        QSKIP("the device is one of the test's own, which only root can make");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    const GameFolder folder(dir.path());
    QVERIFY(makeOdd(kind, folder.playerFolder() + r.fileName, r));
    QString message;
    auto check = [&] {
        bool ok = false;
        message = r.read(folder, &ok);
        if (why.isEmpty())
            return ok;
        return !ok && message.contains(why) && message.contains(r.fileName);
    };
#ifdef Q_OS_UNIX
    alarm(20); // a reader that blocks on the pipe ends the test here instead of hanging it
#endif
    // Permissions stop no root: that case runs as an unprivileged user, in a child process as root.
    const bool passed =
        kind == u"not readable" ? coretest::asUnprivileged(dir.path(), check) : check();
#ifdef Q_OS_UNIX
    alarm(0);
#endif
    QVERIFY2(passed, qPrintable(message));
}

void TstOddFiles::writersNeverWriteThroughALink_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("target");
    for (const char* writer : {"record file", "solution file", "saved position"})
        for (const char* target : {"a device", "a pipe", "a folder", "nothing"})
            QTest::addRow("%s -> %s", writer, target)
                << QString::fromLatin1(writer) << QString::fromLatin1(target);
}

void TstOddFiles::writersNeverWriteThroughALink() {
#ifdef Q_OS_UNIX
    QFETCH(QString, writer);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    // Every target lies in the test's own folder: a writer that follows the link by mistake can
    // damage nothing else.
    QString where;
    if (target == u"a device") {
        if (!coretest::canMakeDeviceNodes())
            QSKIP("the device is one of the test's own, which only root can make");
        where = dir.filePath(u"null"_s);
        QVERIFY(coretest::makeDeviceNode(where, 3));
    } else if (target == u"a pipe") {
        where = dir.filePath(u"pipe"_s);
        QCOMPARE(mkfifo(QFile::encodeName(where).constData(), 0600), 0);
    } else if (target == u"a folder") {
        where = dir.filePath(u"folder"_s);
        QVERIFY(QDir().mkdir(where));
    } else if (target == u"nothing") {
        where = dir.filePath(u"gone"_s);
    }
    const QString name = writer == u"record file"     ? u"tarvu.rec"_s
                         : writer == u"solution file" ? u"tarvu.5"_s
                                                      : u"tarvu.bku"_s;
    const QString path = folder.playerFolder() + name;
    QVERIFY(QFile::link(where, path));
    const QFileInfo before(where);
    QString error;
    bool ok = false;
    if (writer == u"record file") {
        RecordTable t;
        t[1] = {u"d"_s, u"t"_s, 5, u"n"_s};
        const Result<SavedRecords> s = saveRecordFile(folder.recordFile(), t);
        ok = s.ok();
        error = s.error;
    } else {
        const Result<void> w = writer == u"solution file"
                                   ? writeSolutionFile(folder.solutionFile(5), MoveLog(u"RRLL"_s))
                                   : writePositionFile(folder.positionFile(), SavedPosition{});
        ok = w.ok();
        error = w.error;
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    // The link and what it names are as they were.
    QVERIFY(QFileInfo(path).isSymLink());
    const QFileInfo after(where);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    if (after.isDir())
        QVERIFY(QDir(where).isEmpty());
    QStringList expected{name};
    if (target != u"nothing")
        expected << QFileInfo(where).fileName();
    expected.sort();
    QCOMPARE(coretest::entries(dir.path()), expected);
#else
    QSKIP("needs links, pipes and devices");
#endif
}

QTEST_GUILESS_MAIN(TstOddFiles)
#include "tst_oddfiles.moc"
