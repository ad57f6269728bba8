// SPDX-License-Identifier: MIT
// Faults while the program writes its files: a read-only program folder, a write that fails
// part-way, and the process killed in the middle of saving. After each the file holds the old
// contents whole or the new ones complete, and a writer that returns says that it failed.
#include "core/formats/positionfile.h"
#include "core/formats/recordfile.h"
#include "core/formats/recordmerge.h"
#include "core/formats/solutionfile.h"
#include "core/formats/textio.h"
#include "core/gamefolder.h"
#include "core/records.h"
#include "support/coretest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <random>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

namespace {

// Under AddressSanitizer every fork costs several milliseconds (its stack depot is locked and
// copied), so the kill loop runs fewer rounds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif
#else
constexpr bool kUnderAsan = false;
#endif

// Two complete contents of every file, different in their text and their length. The two record
// tables tie on every count, so that a record write (which never makes a stage worse than the
// file holds) writes either of them over the other.
RecordTable table(int v) {
    RecordTable t;
    for (int stage = 1; stage <= kStageCount; ++stage)
        t[stage] = {u"2024/0%1/%2"_s.arg(v + 1).arg(stage % 28 + 1), u"12:%1"_s.arg(stage % 60),
                    std::int16_t(stage + 100), v ? u"二番目の記録 %1"_s.arg(stage) : u"first"_s};
    return t;
}

// The old record file with one damaged line (an extra field on stage 5): a record write must first
// keep a copy of it, and a write that fails must leave neither the copy nor a changed file.
QByteArray damagedRecordFile() {
    QString text = formatRecordFile(table(0));
    const qsizetype line5 = text.indexOf(u"\"first\""_s, text.indexOf(u",105,"_s));
    text.insert(line5 + 7, u",\"extra\""_s);
    return encodeText(text);
}
const QString kOverDamaged = u"record file over a damaged one"_s;

MoveLog moveLog(int v) {
    return MoveLog(v ? u"UD"_s.repeated(900) : u"LURD"_s.repeated(300));
}

SavedPosition position(int v) {
    SavedPosition p;
    p.stage = v ? 42 : 5;
    p.moveCount = std::int16_t(moveLog(v).size());
    p.types = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 5, 6, 0};
    p.characterCell = std::int16_t(v ? 2 : 3);
    p.log = moveLog(v);
    return p;
}

struct WriteOutcome {
    bool ok = false;
    QString error;
    bool stateKept = true; // the program's own copy unchanged after a failure
};

// One of the program's writers, writing content v into the program folder.
using Writer = std::function<WriteOutcome(const GameFolder& folder, int v)>;

struct WriterCase {
    QString fileName;
    Writer write;
};

// Where the merge finds the incoming record files: v0/ and v1/, each merging into an empty
// table as table(v).
QString g_sources;

WriterCase writerCase(const QString& which) {
    if (which == u"record file" || which == kOverDamaged)
        return {QString::fromLatin1(kRecordFileName), [](const GameFolder& folder, int v) {
                    const Result<SavedRecords> save = saveRecordFile(folder.recordFile(), table(v));
                    return WriteOutcome{save.ok(), save.error};
                }};
    if (which == u"solution file")
        return {solutionFileName(7), [](const GameFolder& folder, int v) {
                    const Result<void> w = writeSolutionFile(folder.solutionFile(7), moveLog(v));
                    return WriteOutcome{w.ok(), w.error};
                }};
    if (which == u"saved position")
        return {QString::fromLatin1(kPositionFileName), [](const GameFolder& folder, int v) {
                    const Result<void> w = writePositionFile(folder.positionFile(), position(v));
                    return WriteOutcome{w.ok(), w.error};
                }};
    return {QString::fromLatin1(kRecordFileName), [](const GameFolder& folder, int v) {
                RecordTable t;
                const Result<void> m = mergeRecordFile(folder.recordFile(), t,
                                                       u"%1/v%2/tarvu.rec"_s.arg(g_sources).arg(v),
                                                       MergeSource::OtherInstallation);
                WriteOutcome o;
                o.ok = m.status == Status::Ok;
                o.error = m.error;
                o.stateKept = o.ok || t == RecordTable{};
                if (!o.ok && m.status != Status::WriteFailed)
                    o.error = u"the merge did not get to writing"_s;
                return o;
            }};
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

#ifdef Q_OS_UNIX
// Runs the writer in a child process, as `as`, after setUp has prepared that process, and passes
// back its outcome. A setUp that cannot do its part returns the reason, which fails the test.
std::optional<WriteOutcome> writeInChild(coretest::RunAs as, const std::function<QString()>& setUp,
                                         const std::function<WriteOutcome()>& body,
                                         QString* problem) {
    int fds[2];
    if (pipe(fds) != 0) {
        *problem = u"no pipe"_s;
        return std::nullopt;
    }
    const pid_t pid = coretest::startChild(
        [&] {
            close(fds[0]);
            QByteArray out;
            const QString why = setUp();
            if (!why.isEmpty()) {
                out = "!" + why.toUtf8();
            } else {
                const WriteOutcome o = body();
                out = QByteArray(o.ok ? "1" : "0") + (o.stateKept ? "1" : "0") + o.error.toUtf8();
            }
            // The pipe's buffer holds the whole message; the parent reads after the child ends.
            (void)!write(fds[1], out.constData(), size_t(out.size()));
            return 0;
        },
        as);
    close(fds[1]);
    const int status = coretest::waitForChild(pid);
    QByteArray out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, n);
    close(fds[0]);
    if (!coretest::succeeded(status) || out.size() < 2) {
        *problem = u"the child process failed (status %1)"_s.arg(status);
        return std::nullopt;
    }
    if (out.startsWith('!')) {
        *problem = QString::fromUtf8(out.mid(1));
        return std::nullopt;
    }
    return WriteOutcome{out.at(0) == '1', QString::fromUtf8(out.mid(2)), out.at(1) == '1'};
}
#endif

// A write that failed: reported with a reason, nothing changed in memory, the old file whole and
// nothing else left in the folder.
void checkFailedWrite(const std::optional<WriteOutcome>& o, const QString& problem,
                      const WriterCase& w, const QTemporaryDir& app, const QByteArray& old) {
    QVERIFY2(o, qPrintable(problem));
    QVERIFY(!o->ok);
    QVERIFY2(!o->error.isEmpty() && o->error != u"the merge did not get to writing",
             qPrintable(o->error));
    QVERIFY(o->stateKept);
    QCOMPARE(readBytes(app.filePath(w.fileName)), old);
    QCOMPARE(entries(app.path()), QStringList{w.fileName});
}

} // namespace

class TstFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readOnlyFolder_data() { writers(true); }
    void readOnlyFolder();
    void writeFailsPartWay_data() { writers(true); }
    void writeFailsPartWay();
    void flushFails_data() { writers(true); }
    void flushFails();
    void killedWhileSaving_data() { writers(false); }
    void killedWhileSaving();

private:
    // With `damaged`, also the record write over a damaged file, whose first step is the copy.
    void writers(bool damaged);
    // The folder with the old contents (v0) in place, and the bytes of both contents.
    bool prepare(const WriterCase& w, QTemporaryDir& app, QByteArray (&bytes)[2]);
    QTemporaryDir m_sources;
};

void TstFaults::initTestCase() {
#ifndef Q_OS_UNIX
    QSKIP("needs fork, setrlimit and signals");
#endif
    QVERIFY(m_sources.isValid());
    g_sources = m_sources.path();
    for (int v = 0; v < 2; ++v) {
        QVERIFY(QDir(g_sources).mkpath(u"v%1"_s.arg(v)));
        QFile f(u"%1/v%2/tarvu.rec"_s.arg(g_sources).arg(v));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(encodeText(formatRecordFile(table(v)))) > 0);
    }
    // Readable by the unprivileged user the read-only case may run as.
    QFile::setPermissions(g_sources, QFileDevice::Permissions(0x7755));
}

void TstFaults::writers(bool damaged) {
    QTest::addColumn<QString>("which");
    for (const char* w : {"record file", "solution file", "saved position", "merged record file"})
        QTest::newRow(w) << QString::fromLatin1(w);
    if (damaged)
        QTest::newRow(qPrintable(kOverDamaged)) << kOverDamaged;
}

bool TstFaults::prepare(const WriterCase& w, QTemporaryDir& app, QByteArray (&bytes)[2]) {
    if (!app.isValid())
        return false;
    const GameFolder folder(app.path());
    for (int v = 1; v >= 0; --v) {
        if (!w.write(folder, v).ok)
            return false;
        bytes[v] = readBytes(app.filePath(w.fileName));
    }
    if (w.fileName == QLatin1StringView(kRecordFileName) && bytes[0] != damagedRecordFile() &&
        QLatin1StringView(QTest::currentDataTag()) == kOverDamaged) {
        bytes[0] = damagedRecordFile();
        QFile f(app.filePath(w.fileName));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes[0]) != bytes[0].size())
            return false;
    }
    return !bytes[0].isEmpty() && !bytes[1].isEmpty() && bytes[0] != bytes[1] &&
           entries(app.path()) == QStringList{w.fileName};
}

void TstFaults::readOnlyFolder() {
#ifdef Q_OS_UNIX
    QFETCH(QString, which);
    const WriterCase w = writerCase(which);
    QTemporaryDir app;
    QByteArray bytes[2];
    QVERIFY(prepare(w, app, bytes));
    // The file itself stays writable: only the folder says no, so a writer that gave up on the
    // temporary file and wrote in place would be caught.
    QFile::setPermissions(app.path(), QFileDevice::Permissions(0x5555));
    QFile::setPermissions(app.filePath(w.fileName), QFileDevice::Permissions(0x6666));
    // Permissions do not stop root: then the writer runs as the unprivileged user "nobody".
    QString problem;
    const auto o = writeInChild(
        coretest::RunAs::Unprivileged, [] { return QString(); },
        [&] { return w.write(GameFolder(app.path()), 1); }, &problem);
    QFile::setPermissions(app.path(), QFileDevice::Permissions(0x7700));
    checkFailedWrite(o, problem, w, app, bytes[0]);
#endif
}

void TstFaults::writeFailsPartWay() {
#ifdef Q_OS_UNIX
    QFETCH(QString, which);
    const WriterCase w = writerCase(which);
    QTemporaryDir app;
    QByteArray bytes[2];
    QVERIFY(prepare(w, app, bytes));
    // Room for part of the new contents only.
    constexpr rlim_t kLimit = 200;
    QVERIFY(bytes[1].size() > qsizetype(kLimit));
    auto limitSize = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{kLimit, kLimit};
        return setrlimit(RLIMIT_FSIZE, &lim) == 0 ? QString() : u"setrlimit failed"_s;
    };
    QString problem;
    const auto o = writeInChild(
        coretest::RunAs::TheTest, limitSize, [&] { return w.write(GameFolder(app.path()), 1); },
        &problem);
    checkFailedWrite(o, problem, w, app, bytes[0]);
#endif
}

namespace {

// A disk that fails every flush, as a failing or disconnected drive does.
int failingSync(int) {
    errno = EIO;
    return -1;
}

// A flush that returns at once: a killed process leaves what the kernel holds, whether or not it
// reached the disk, so the kills below do not wait for the disk.
[[maybe_unused]] int instantSync(int) {
    return 0;
}

// Puts the system's flush back however the test ends.
class SyncReplaced {
public:
    explicit SyncReplaced(SyncCall call) : m_previous(replaceSyncCall(call)) {}
    ~SyncReplaced() { replaceSyncCall(m_previous); }
    SyncReplaced(const SyncReplaced&) = delete;
    SyncReplaced& operator=(const SyncReplaced&) = delete;

private:
    SyncCall m_previous;
};

} // namespace

// The data is written but cannot be flushed to the disk: the old file must not be replaced by one
// that may never reach it.
void TstFaults::flushFails() {
    QFETCH(QString, which);
    const WriterCase w = writerCase(which);
    QTemporaryDir app;
    QByteArray bytes[2];
    QVERIFY(prepare(w, app, bytes));
    std::optional<WriteOutcome> o;
    {
        const SyncReplaced failing(&failingSync);
        o = w.write(GameFolder(app.path()), 1);
    }
    checkFailedWrite(o, QString(), w, app, bytes[0]);
    // The box gives the disk's own reason.
    QVERIFY2(o->error.contains(QString::fromLocal8Bit(std::strerror(EIO))), qPrintable(o->error));
}

void TstFaults::killedWhileSaving() {
#ifdef Q_OS_UNIX
    QFETCH(QString, which);
    const WriterCase w = writerCase(which);
    QTemporaryDir app;
    QByteArray bytes[2];
    QVERIFY(prepare(w, app, bytes));
    const GameFolder folder(app.path());
    const SyncReplaced instant(&instantSync);
    // Saves completed by the child so far, shared with it.
    auto* saves = static_cast<volatile int*>(
        mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    QVERIFY(saves != MAP_FAILED);
    // Kills spread over a few saves' time, measured here.
    QElapsedTimer clock;
    clock.start();
    constexpr int kTimed = 6;
    for (int i = 0; i < kTimed; ++i)
        QVERIFY(w.write(folder, (i + 1) % 2).ok);
    const qint64 saveUs = clock.nsecsElapsed() / 1000 / kTimed;
    QCOMPARE(readBytes(app.filePath(w.fileName)), bytes[0]);
    std::mt19937 random(8);
    std::uniform_int_distribution<qint64> delayUs(0, 2 * saveUs + 1000);
    constexpr int kKills = kUnderAsan ? 100 : 200;
    int killedAfterSaving = 0;
    int seen[2] = {0, 0};
    for (int i = 0; i < kKills; ++i) {
        // Every other kill waits until the child has said that a save is complete, so that kills
        // land after complete saves however busy the machine is; every fourth follows that word
        // at once, while the file holds the new contents.
        const bool afterSave = i % 2 == 1;
        const bool atOnce = i % 4 == 1;
        int saved[2];
        QCOMPARE(pipe2(saved, O_CLOEXEC), 0);
        *saves = 0;
        // The child dies with the test: a writer left looping after its test would fill the disk.
        const pid_t pid = coretest::startChild([&]() -> int {
            close(saved[0]);
            for (int v = 1;; v = 1 - v) {
                (void)w.write(folder, v);
                *saves = *saves + 1;
                (void)!write(saved[1], "s", 1);
            }
        });
        QVERIFY(pid >= 0);
        close(saved[1]);
        bool heard = true;
        if (afterSave) {
            char c = 0;
            ssize_t n = 0;
            while ((n = read(saved[0], &c, 1)) < 0 && errno == EINTR) {
            }
            heard = n == 1;
        }
        if (!atOnce)
            usleep(useconds_t(delayUs(random)));
        kill(pid, SIGKILL);
        const int status = coretest::waitForChild(pid);
        QVERIFY(status != -1);
        close(saved[0]);
        QVERIFY2(heard, "the writing child ended before its first save");
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (*saves > 0)
            ++killedAfterSaving;
        const QByteArray now = readBytes(app.filePath(w.fileName));
        const int found = now == bytes[0] ? 0 : now == bytes[1] ? 1 : -1;
        QVERIFY2(found >= 0,
                 qPrintable(u"kill %1: the file holds %2 bytes, neither content"_s.arg(i).arg(
                     now.size())));
        ++seen[found];
    }
    munmap(const_cast<int*>(saves), sizeof(int));
    // A killed save can leave its temporary file behind; nothing else may appear.
    QStringList left = entries(app.path());
    QVERIFY(left.removeOne(w.fileName));
    const QRegularExpression temp(u"^"_s + QRegularExpression::escape(w.fileName) +
                                  u"\\.\\w{6}$"_s);
    for (const QString& f : left)
        QVERIFY2(temp.match(f).hasMatch(), qPrintable(f));
    qInfo("%d kills within %lld us, %d after at least one complete save; old contents %d, new %d; "
          "%lld temporary files left %s",
          kKills, 2 * saveUs + 1000, killedAfterSaving, seen[0], seen[1], qlonglong(left.size()),
          qPrintable(left.join(u' ')));
    // Half the kills came after a complete save, and some found the new contents.
    QVERIFY(killedAfterSaving >= kKills / 2);
    QVERIFY(seen[1] > 0);
#endif
}

QTEST_GUILESS_MAIN(TstFaults)
#include "tst_faults.moc"
