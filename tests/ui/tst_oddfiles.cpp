// SPDX-License-Identifier: MIT
// What a real folder can hold under a data file's name besides the file itself (the kinds in
// support/oddfiles.h), put under the name of every file the game reads: its stage, record, move,
// merge, settings, sound, help and picture files. Every reader refuses each at once, saying why
// (a pipe would otherwise block the program for good, a device fill its memory), and no writer
// writes through a link to anything but a file.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"
#include "core/formats/solutionfile.h"
#include "core/formats/stagefile.h"
#include "core/formats/textio.h"
#include "core/formats/wavefile.h"
#include "core/gamefolder.h"
#include "core/settings.h"
#include "support/coretest.h"
#include "support/oddfiles.h"
#include "ui/characterpicture.h"
#include "ui/helpwindow.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// What a reader made of the file: whether it read it, and what it tells the player otherwise.
struct Outcome {
    bool read = false;
    QString message;
};

// How a reader tells the player about a file it refuses.
enum class Telling {
    NamingTheFile, // its message names the file
    ReasonOnly,    // its message is the reason alone; its caller names the file
    Silently,      // nothing: the file is left out (a help picture), or taken for no file at all
};

struct Reader {
    QString fileName;
    qint64 limit;
    QByteArray good; // contents the reader accepts
    Telling telling;
    // Runs the reader over the file `fileName` in `folder` (ending in a separator).
    std::function<Outcome(const QString& folder)> read;
};

QByteArray goodRecords() {
    return QByteArray("\"d\",\"t\",5,\"n\"\r\n").repeated(100);
}

QByteArray le(quint32 v, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A short mono 8-bit beep at 8 kHz, in the layout every PCM writer makes.
QByteArray goodWave() {
    const QByteArray samples(800, char(0x80));
    const QByteArray fmt =
        "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2);
    const QByteArray data = "data" + le(quint32(samples.size()), 4) + samples;
    return "RIFF" + le(quint32(4 + fmt.size() + data.size()), 4) + "WAVE" + fmt + data;
}

QByteArray goodPicture() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Outcome fromResult(bool ok, const QString& error) {
    return {ok, error};
}

Outcome mergeFrom(const QString& folder, MergeSource source) {
    // The source is another folder's file; the local folder must stay untouched.
    QTemporaryDir local;
    RecordTable t;
    const Result<void> m = mergeRecordFile(GameFolder(local.path()).recordFile(), t,
                                           mergeSourcePath(folder, source), source);
    const bool ok = m.status == Status::Ok;
    if (!ok && !coretest::entries(local.path()).isEmpty())
        return {false, u"the merge wrote into the local folder"_s};
    return {ok, m.error};
}

Reader readerFor(const QString& which) {
    if (which == u"stage file")
        return {u"tarvu.dat"_s, kStageFileLimit, "5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0\r\n",
                Telling::NamingTheFile, [](const QString& folder) {
                    const Result<Stage> r = readStage(GameFolder(folder).stageFile(), 1);
                    return fromResult(r.ok(), r.error);
                }};
    if (which == u"record file")
        return {u"tarvu.rec"_s, kRecordFileLimit, goodRecords(), Telling::NamingTheFile,
                [](const QString& folder) {
                    const Result<RecordText> r = readRecordFile(GameFolder(folder).recordFile());
                    return fromResult(r.ok(), r.error);
                }};
    if (which == u"saved position")
        return {u"tarvu.bku"_s, kMoveFileLimit, "1,0,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,0\r\n\"\"\r\n",
                Telling::NamingTheFile, [](const QString& folder) {
                    const Result<SavedPosition> r =
                        readPositionFile(GameFolder(folder).positionFile());
                    return fromResult(r.ok(), r.error);
                }};
    if (which == u"solution file")
        return {u"tarvu.5"_s, kMoveFileLimit, "\"RRLL\"\r\n", Telling::NamingTheFile,
                [](const QString& folder) {
                    const Result<MoveLog> r = readSolutionFile(GameFolder(folder).solutionFile(5));
                    return fromResult(r.ok(), r.error);
                }};
    if (which == u"record merge source")
        return {u"tarvu.rec"_s, kRecordFileLimit, goodRecords(), Telling::NamingTheFile,
                [](const QString& folder) {
                    return mergeFrom(folder, MergeSource::OtherInstallation);
                }};
    if (which == u"MS-DOS merge source")
        return {u"tarvu.std"_s, kRecordFileLimit, "x,y,26-01-02,10:11,7,z,n\r\n",
                Telling::NamingTheFile,
                [](const QString& folder) { return mergeFrom(folder, MergeSource::MsDos); }};
    if (which == u"settings file")
        // The start-up box names the file (the store's location) beside the reason.
        return {u"tarvu.ini"_s, kSettingsFileLimit, "[Board]\r\nsize=3\r\n", Telling::ReasonOnly,
                [](const QString& folder) {
                    UserSettingsStore store(folder + u"tarvu.ini"_s);
                    return Outcome{store.openProblem().isEmpty() &&
                                       store.value(u"Board"_s, u"size"_s, QString()) == u"3",
                                   store.openProblem()};
                }};
    if (which == u"warning sound")
        // A sound file that cannot be played costs nothing but silence; the reason is logged.
        return {u"beep.wav"_s, kSoundFileLimit, goodWave(), Telling::ReasonOnly,
                [](const QString& folder) {
                    const Result<WaveFile> r = readWaveFile(folder + u"beep.wav"_s);
                    return fromResult(r.ok() && r.value.format.sampleRate == 8000, r.error);
                }};
    if (which == u"help document")
        return {QString::fromLatin1(kHelpFileName), kHelpFileLimit,
                "<html><body><p>help</p></body></html>", Telling::NamingTheFile,
                [](const QString& folder) {
                    HelpWindow window;
                    const QString why = window.openDocument(folder, true);
                    return Outcome{why.isEmpty() && !findHelpFile(folder, true).isEmpty(), why};
                }};
    if (which == u"help picture")
        return {u"picture.png"_s, kPictureFileLimit, goodPicture(), Telling::Silently,
                [](const QString& folder) {
                    HelpBrowser browser;
                    const QVariant v =
                        browser.loadResource(QTextDocument::ImageResource,
                                             QUrl::fromLocalFile(folder + u"picture.png"_s));
                    return Outcome{v.canConvert<QImage>() && !v.value<QImage>().isNull(), {}};
                }};
    // The character picture the player chose in the settings.
    return {
        u"character.png"_s, kPictureFileLimit, goodPicture(), Telling::NamingTheFile,
        [](const QString& folder) {
            const QString path = folder + u"character.png"_s;
            const bool read = !loadCharacterPicture(path).isNull();
            const QString problem = characterFileProblem(path);
            return Outcome{read, problem.isEmpty() ? problem : characterFileMessage(path, problem)};
        }};
}

const char* const kReaders[] = {"stage file",    "record file",         "saved position",
                                "solution file", "record merge source", "MS-DOS merge source",
                                "settings file", "warning sound",       "help document",
                                "help picture",  "character picture"};

// Where a reader's answer differs from what every kind carries, and why.
struct Exception {
    const char* reader;
    const char* kind;
    QString why; // part of the message; empty: refused without a word
};
const Exception kExceptions[] = {
    // A folder chosen as the character picture is no file at all: the game shows its own
    // character, as for a file that is gone, and says nothing.
    {"character picture", "folder", QString()},
    // A link to nothing is no help document: the help window says in itself that the document
    // is not in the game's folder, as when nothing is there.
    {"help document", "link to nothing", QString()},
};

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
    QTest::addColumn<bool>("read");   // whether the reader takes the file
    QTest::addColumn<QString>("why"); // part of the message when it does not; empty: none
    for (const char* reader : kReaders)
        for (const oddfiles::Kind& kind : oddfiles::kinds()) {
            QString why = kind.why;
            for (const Exception& e : kExceptions)
                if (qstrcmp(e.reader, reader) == 0 && qstrcmp(e.kind, kind.name) == 0)
                    why = e.why;
            if (readerFor(QString::fromLatin1(reader)).telling == Telling::Silently)
                why.clear();
            QTest::addRow("%s, %s", reader, kind.name)
                << QString::fromLatin1(reader) << QString::fromLatin1(kind.name)
                << kind.why.isEmpty() << why;
        }
}

void TstOddFiles::readers() {
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QFETCH(bool, read);
    QFETCH(QString, why);
    const Reader r = readerFor(reader);
    oddfiles::Kind odd{};
    for (const oddfiles::Kind& k : oddfiles::kinds())
        if (kind == QLatin1StringView(k.name))
            odd = k;
    // A folder under the source's name: the merge command tells the player there is no such
    // file before it reads (the merge buttons' tests show that); the merge itself refuses it and
    // names it all the same.
    if (odd.needsDeviceNodes && !coretest::canMakeDeviceNodes())
        QSKIP("the device is one of the test's own, which only root can make");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    const QString folder = GameFolder(dir.path()).playerFolder();
    QVERIFY(oddfiles::make(kind, folder + r.fileName, r.good, r.limit));
    Outcome got;
    auto check = [&] {
        got = r.read(folder);
        if (got.read != read)
            return false;
        if (read || why.isEmpty())
            return got.message.isEmpty();
        return got.message.contains(why) &&
               (r.telling != Telling::NamingTheFile || got.message.contains(r.fileName));
    };
#ifdef Q_OS_UNIX
    alarm(20); // a reader that blocks on the pipe ends the test here instead of hanging it
#endif
    // Permissions stop no root: that case runs as an unprivileged user, in a child process as root.
    const bool passed = odd.needsUnprivileged ? coretest::asUnprivileged(check) : check();
#ifdef Q_OS_UNIX
    alarm(0);
#endif
    QVERIFY2(passed, qPrintable(u"read: %1, message: %2"_s.arg(got.read).arg(got.message)));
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

QTEST_MAIN(TstOddFiles)
#include "tst_oddfiles.moc"
