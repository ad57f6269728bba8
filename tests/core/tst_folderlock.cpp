// SPDX-License-Identifier: MIT
// One copy of the game per folder: a second lock on a held folder is refused, whoever holds it and
// in whatever PID namespace; a lock left by a process that died is taken whatever the file holds;
// a lock file that cannot hold a lock is said, naming why; a released lock leaves nothing behind.
#include "core/folderlock.h"
#include "core/gamefolder.h"
#include "support/coretest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

#ifdef Q_OS_UNIX
namespace {

// Reads exactly `size` bytes from a child's pipe; false when the child ended first. Only the
// children hold the pipe's writing end, so a child that dies ends the wait.
bool readFromChild(int fd, void* data, size_t size) {
    auto* out = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// Waits until the test closes the `hold` pipe (or ends, which closes it too), then ends.
[[noreturn]] void holdUntilReleased(int hold) {
    char c = 0;
    while (::read(hold, &c, 1) < 0 && errno == EINTR) {
    }
    _exit(0);
}

// Another copy of the game in a process of its own (optionally in its own PID namespace, as in a
// container) that takes the lock and holds it until it is killed or the test ends.
class Holder {
public:
    enum class Started { Holding, NotHolding, NoNamespace };

    Started start(const QString& lockFile, bool ownPidNamespace) {
        int ready[2];
        int hold[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return Started::NotHolding;
        if (::pipe2(hold, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return Started::NotHolding;
        }
        m_child = coretest::startChild([&]() -> int {
            ::close(ready[0]);
            ::close(hold[1]);
            pid_t holder = ::getpid();
            if (ownPidNamespace) {
                if (::unshare(CLONE_NEWPID) != 0) {
                    holder = 0;
                    (void)!::write(ready[1], &holder, sizeof holder);
                    _exit(0);
                }
                // The first child in the new namespace is its process 1. Its parent is outside
                // the namespace, so getppid() there says 0: the hold pipe ends it instead.
                holder = ::fork();
                if (holder != 0) {
                    (void)!::write(ready[1], &holder, sizeof holder);
                    ::close(ready[1]);
                    ::close(hold[0]);
                    int st = 0;
                    ::waitpid(holder, &st, 0);
                    _exit(0);
                }
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            } else {
                (void)!::write(ready[1], &holder, sizeof holder);
            }
            auto* lock = new FolderLock(lockFile);
            const char answer = lock->tryLock() == LockState::Locked ? 'l' : 'x';
            (void)!::write(ready[1], &answer, 1);
            ::close(ready[1]);
            holdUntilReleased(hold[0]);
        });
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (m_child < 0) {
            ::close(ready[0]);
            return Started::NotHolding;
        }
        pid_t holder = 0;
        char answer = 0;
        const bool holderKnown = readFromChild(ready[0], &holder, sizeof holder);
        if (holderKnown)
            m_holder = holder;
        const bool answered = holderKnown && holder > 0 && readFromChild(ready[0], &answer, 1);
        ::close(ready[0]);
        if (holderKnown && holder == 0)
            return Started::NoNamespace;
        return answered && answer == 'l' ? Started::Holding : Started::NotHolding;
    }

    // Killed as a crash would end it; true once it is gone (the outer child of the namespace
    // case ends once its process 1 has ended).
    bool kill() {
        if (m_holder > 0)
            ::kill(m_holder, SIGKILL);
        m_holder = 0;
        int status = 0;
        const bool reaped = m_child > 0 && ::waitpid(m_child, &status, 0) == m_child;
        m_child = 0;
        return reaped;
    }

    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() {
        if (m_hold >= 0)
            ::close(m_hold);
        kill();
    }

private:
    pid_t m_child = 0;
    pid_t m_holder = 0;
    int m_hold = -1;
};

constexpr uid_t kPlayer = coretest::kUnprivilegedUser;

// Runs check as an unprivileged player, always in a child process that dies with the test: as
// root the child becomes user 65534 first. The child's answer is its exit status.
bool asPlayer(const std::function<bool()>& check) {
    return coretest::inChild(check, coretest::RunAs::Unprivileged);
}

} // namespace
#endif

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyRefused();
    void whatIsInPlace_data();
    void whatIsInPlace();
    void unopenable_data();
    void unopenable();
    void livingHolderThenKilled_data();
    void livingHolderThenKilled();
    void previousVersionTakesOverAfterCrash();
    void manyLockersNeverTwoHolders();
    void fileReplacedBetweenOpenAndLock();
    void childrenDieWithTheTest_data();
    void childrenDieWithTheTest();
};

void TestFolderLock::secondCopyRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    {
        FolderLock first(folder.lockFile());
        QCOMPARE(first.tryLock(), LockState::Locked);
        FolderLock second(folder.lockFile());
        QCOMPARE(second.tryLock(), LockState::HeldByAnother);
        // Another folder is another game.
        QTemporaryDir other;
        FolderLock elsewhere(GameFolder(other.path()).lockFile());
        QCOMPARE(elsewhere.tryLock(), LockState::Locked);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1StringView(kLockFileName))));
    FolderLock after(folder.lockFile());
    QCOMPARE(after.tryLock(), LockState::Locked);
}

// What a lock file left in the folder holds decides nothing: only a living holder does. What
// cannot hold the lock is said with its reason, and nothing in its place is written to: a hard
// link under the lock's name is another of the player's files (the records, a file elsewhere).
void TestFolderLock::whatIsInPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("problem");
    const int locked = int(LockState::Locked);
    const int unusable = int(LockState::Unusable);
    QTest::newRow("empty (power cut)") << u"file"_s << QByteArray() << locked << QString();
    QTest::newRow("another host's")
        << u"file"_s << QByteArray("pid 1\nhost elsewhere.example\n") << locked << QString();
    QTest::newRow("garbage") << u"file"_s << QByteArray("\xff\x00\x7f garbage", 12) << locked
                             << QString();
    // After a crash in a PID namespace the next copy can get the dead one's number.
    QTest::newRow("this process's own number")
        << u"file"_s << QString::number(QCoreApplication::applicationPid()).toLatin1() << locked
        << QString();
    QTest::newRow("a folder in its place")
        << u"folder"_s << QByteArray() << unusable << u"フォルダになっています"_s;
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut on Windows, which is an ordinary file to the kernel: the lock
    // takes it like any file left behind, and never writes through it.
    QTest::newRow("a shortcut in its place") << u"link"_s << QByteArray() << locked << QString();
#else
    QTest::newRow("a link in its place")
        << u"link"_s << QByteArray() << unusable << u"リンクになっています"_s;
    QTest::newRow("a hard link to the records")
        << u"hard link in the folder"_s << QByteArray() << unusable
        << u"ほかのファイルへのハードリンクになっています"_s;
    QTest::newRow("a hard link to a file outside the folder")
        << u"hard link outside"_s << QByteArray() << unusable
        << u"ほかのファイルへのハードリンクになっています"_s;
#endif
}

void TestFolderLock::whatIsInPlace() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString folderPath = dir.filePath(u"game"_s);
    QVERIFY(QDir().mkdir(folderPath));
    const GameFolder folder(folderPath);
    // The file another name leads to, and what it holds.
    QString target;
    const QByteArray kept = "1,\"2026/12/20\",\"12:00:00\",5,\"名前\"\r\n";
    if (kind == u"file") {
        QFile f(folder.lockFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(folder.lockFile()));
    } else {
        target = kind == u"hard link in the folder" ? folder.recordFile()
                                                    : outside.filePath(u"elsewhere.txt"_s);
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(kept), kept.size());
        f.close();
        if (kind == u"link")
            QVERIFY(QFile::link(target, folder.lockFile()));
#ifndef Q_OS_WIN
        else
            QCOMPARE(::link(QFile::encodeName(target).constData(),
                            QFile::encodeName(folder.lockFile()).constData()),
                     0);
#endif
    }
    {
        FolderLock lock(folder.lockFile());
        QCOMPARE(int(lock.tryLock()), expected);
        QCOMPARE(lock.problem(), problem);
        if (expected == int(LockState::Locked)) {
            FolderLock second(folder.lockFile());
            QCOMPARE(second.tryLock(), LockState::HeldByAnother);
        }
    }
    if (!target.isEmpty()) {
        // Never written through, and a name the lock refused is left as it was. (A shortcut on
        // Windows is a file of its own, which the lock may fill.)
        QCOMPARE(readAll(target), kept);
        if (expected == int(LockState::Unusable))
            QCOMPARE(readAll(folder.lockFile()), kept);
    }
}

// A lock file the player cannot open in a folder of their own that they can write is a fault to
// tell them about (two copies could run at once); in a folder they cannot write (a read-only copy
// of the game) there is nothing to guard and nothing to say. Modes stop only an unprivileged
// user, so as root the lock is tried as user 65534.
void TestFolderLock::unopenable_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("lockFile"); // "none", "root's 0644", "player's 0444"
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("problem");
    const int notPossible = int(LockState::NotPossible);
    const int unusable = int(LockState::Unusable);
    const QString noRight = u"このファイルを開く権限がありません"_s;
    QTest::newRow("own folder, root's 0644 lock file")
        << 0700 << u"root's 0644"_s << unusable << noRight;
    QTest::newRow("own folder, the player's 0444 lock file")
        << 0700 << u"player's 0444"_s << unusable << noRight;
    QTest::newRow("read-only copy (0555), no lock file")
        << 0555 << u"none"_s << notPossible << QString();
    QTest::newRow("read-only copy (0555), root's 0644 lock file")
        << 0555 << u"root's 0644"_s << notPossible << QString();
    QTest::newRow("read-only copy (0555), the player's 0444 lock file")
        << 0555 << u"player's 0444"_s << notPossible << QString();
}

void TestFolderLock::unopenable() {
#ifdef Q_OS_UNIX
    QFETCH(int, folderMode);
    QFETCH(QString, lockFile);
    QFETCH(int, expected);
    QFETCH(QString, problem);
    const bool root = ::geteuid() == 0;
    if (lockFile == u"root's 0644" && !root)
        QSKIP("a lock file of root's needs root to make");
    QTemporaryDir top;
    QVERIFY(top.isValid());
    QVERIFY(QFile::setPermissions(top.path(), QFileDevice::Permissions(0x7755)));
    const QString path = top.filePath(u"tarvu"_s);
    QVERIFY(QDir().mkdir(path));
    const GameFolder folder(path);
    const QByteArray lockName = QFile::encodeName(folder.lockFile());
    if (lockFile != u"none") {
        QFile f(folder.lockFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("left"), 4);
        f.close();
        QCOMPARE(::chmod(lockName.constData(), lockFile == u"root's 0644" ? 0644 : 0444), 0);
        if (root && lockFile == u"player's 0444")
            QCOMPARE(::chown(lockName.constData(), kPlayer, kPlayer), 0);
    }
    const QByteArray name = QFile::encodeName(path);
    if (root)
        QCOMPARE(::chown(name.constData(), kPlayer, kPlayer), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(folderMode)), 0);
    const bool passed = asPlayer([&] {
        FolderLock lock(folder.lockFile());
        const int got = int(lock.tryLock());
        if (got == expected && lock.problem() == problem)
            return true;
        std::fprintf(stderr, "got %d, problem \"%s\"\n", got, qPrintable(lock.problem()));
        return false;
    });
    QCOMPARE(::chmod(name.constData(), 0700), 0);
    QVERIFY(passed);
    // Whatever was there stays as it was.
    if (lockFile != u"none")
        QCOMPARE(readAll(folder.lockFile()), QByteArray("left"));
    else
        QVERIFY(!QFileInfo::exists(folder.lockFile()));
#else
    QSKIP("needs file modes");
#endif
}

// A copy in another process (a forked child, or one in its own PID namespace as in a container)
// holds the lock while it lives; killed, it leaves the file behind and the lock is free at once.
void TestFolderLock::livingHolderThenKilled_data() {
    QTest::addColumn<bool>("ownPidNamespace");
    QTest::newRow("forked child") << false;
    QTest::newRow("in its own PID namespace") << true;
}

void TestFolderLock::livingHolderThenKilled() {
#ifdef Q_OS_UNIX
    QFETCH(bool, ownPidNamespace);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    Holder holder;
    const Holder::Started started = holder.start(folder.lockFile(), ownPidNamespace);
    if (started == Holder::Started::NoNamespace)
        QSKIP("this machine does not let the test make a PID namespace (unshare refused)");
    QVERIFY2(started == Holder::Started::Holding, "the child could not take the lock");
    {
        FolderLock second(folder.lockFile());
        QCOMPARE(second.tryLock(), LockState::HeldByAnother);
    }
    // Killed as a crash would end it: the file stays, the kernel drops the lock.
    QVERIFY(holder.kill());
    QVERIFY(QFileInfo::exists(folder.lockFile()));
    FolderLock next(folder.lockFile());
    QCOMPARE(next.tryLock(), LockState::Locked);
#else
    QSKIP("needs fork");
#endif
}

// The previous version locked the folder with QLockFile, which reads the file's process number
// and program name: the file this version leaves after a crash must read as stale to it, and the
// file of a living copy as held.
void TestFolderLock::previousVersionTakesOverAfterCrash() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    Holder holder;
    QVERIFY2(holder.start(folder.lockFile(), false) == Holder::Started::Holding,
             "the child could not take the lock");
    // Only the content decides for QLockFile here: the file's age would make any file stale.
    constexpr int kNeverStaleByAge = 24 * 3600 * 1000;
    {
        QLockFile previous(folder.lockFile());
        previous.setStaleLockTime(kNeverStaleByAge);
        QVERIFY(!previous.tryLock(0));
        QCOMPARE(previous.error(), QLockFile::LockFailedError);
    }
    QVERIFY(holder.kill());
    QVERIFY(QFileInfo::exists(folder.lockFile()));
    QLockFile previous(folder.lockFile());
    previous.setStaleLockTime(kNeverStaleByAge);
    QVERIFY2(previous.tryLock(0),
             qPrintable(u"QLockFile error %1 on \"%2\""_s.arg(int(previous.error()))
                            .arg(QString::fromUtf8(readAll(folder.lockFile())))));
    previous.unlock();
#else
    QSKIP("needs fork");
#endif
}

// Many copies started at once, each taking and letting go of the lock over and over: the lock is
// never held by two at a time, though a copy letting go removes the file another has just opened.
void TestFolderLock::manyLockersNeverTwoHolders() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    struct Shared {
        std::atomic<int> holders;
        std::atomic<int> mostAtOnce;
        std::atomic<int> taken;
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    QVERIFY(memory != MAP_FAILED);
    auto* shared = new (memory) Shared{{0}, {0}, {0}};
    int go[2];
    QCOMPARE(::pipe2(go, O_CLOEXEC), 0);
    constexpr int kLockers = 16;
    constexpr int kRounds = 300;
    std::vector<pid_t> children;
    for (int i = 0; i < kLockers; ++i) {
        const pid_t pid = coretest::startChild([&] {
            ::close(go[1]);
            char c = 0;
            (void)!::read(go[0], &c, 1); // all start when the test closes the pipe
            for (int round = 0; round < kRounds; ++round) {
                FolderLock lock(folder.lockFile());
                if (lock.tryLock() != LockState::Locked)
                    continue;
                const int now = ++shared->holders;
                int most = shared->mostAtOnce.load();
                while (now > most && !shared->mostAtOnce.compare_exchange_weak(most, now)) {
                }
                ++shared->taken;
                sched_yield();
                --shared->holders;
            }
            return 0;
        });
        if (pid > 0)
            children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    int clean = 0;
    for (const pid_t pid : children)
        if (coretest::succeeded(coretest::waitForChild(pid)))
            ++clean;
    const int most = shared->mostAtOnce.load();
    const int taken = shared->taken.load();
    ::munmap(memory, sizeof(Shared));
    qInfo("%d lockers, %d rounds each: the lock taken %d times, held by at most %d at once",
          kLockers, kRounds, taken, most);
    QCOMPARE(int(children.size()), kLockers);
    QCOMPARE(clean, kLockers);
    QVERIFY(taken > 0);
    QCOMPARE(most, 1);
#else
    QSKIP("needs fork");
#endif
}

#ifdef Q_OS_UNIX
namespace {

// Whether the stopped process `pid` has the lock file open (under its name, not removed) without
// holding a lock on it: it stands between its open and its lock.
bool openButNotLocked(pid_t pid, const QString& lockFile) {
    const QByteArray wanted = QFile::encodeName(lockFile);
    bool open = false;
    const QString fds = u"/proc/%1/fd"_s.arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target);
        open = open || (n == wanted.size() && QByteArrayView(target, n) == wanted);
    }
    if (!open)
        return false;
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mine = ' ' + QByteArray::number(pid) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("FLOCK") && line.contains(mine))
            return false;
    return true;
}

} // namespace
#endif

// The lock file removed and made anew by another copy between this copy's open and its lock (as
// a copy letting go removes it): the lock then taken is on a file nobody else opens, so this copy
// must look again and find the folder held. The copy is stopped at that moment by sampling it.
void TestFolderLock::fileReplacedBetweenOpenAndLock() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(QFileInfo(dir.path()).canonicalFilePath());
    const QString lockFile = QDir::cleanPath(folder.lockFile());
    int results[2];
    QCOMPARE(::pipe2(results, O_CLOEXEC), 0);
    const pid_t pid = coretest::startChild([&]() -> int {
        ::close(results[0]);
        std::signal(SIGPIPE, SIG_IGN);
        for (;;) {
            FolderLock lock(folder.lockFile());
            const LockState got = lock.tryLock();
            const char r = got == LockState::Locked          ? 'l'
                           : got == LockState::HeldByAnother ? 'h'
                                                             : 'x';
            if (::write(results[1], &r, 1) != 1)
                _exit(0); // the test has stopped listening
        }
    });
    QVERIFY(pid >= 0);
    ::close(results[1]);
    ::fcntl(results[0], F_SETFL, O_NONBLOCK);
    // Kills and reaps the child however the test ends.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    constexpr int kSamples = 200'000;
    int sample = 0;
    bool caught = false;
    for (; sample < kSamples && !caught; ++sample) {
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, WUNTRACED), pid);
        QVERIFY(WIFSTOPPED(status));
        caught = openButNotLocked(pid, lockFile);
        if (!caught) {
            QCOMPARE(::kill(pid, SIGCONT), 0);
            QCOMPARE(::waitpid(pid, &status, WCONTINUED), pid);
        }
    }
    if (!caught)
        QSKIP("the copy was never stopped between its open and its lock");
    // Another copy lets the file go and takes the folder with a new one.
    QCOMPARE(::unlink(QFile::encodeName(lockFile).constData()), 0);
    FolderLock other(folder.lockFile());
    QCOMPARE(other.tryLock(), LockState::Locked);
    char c = 0;
    while (::read(results[0], &c, 1) == 1) {
    } // what the copy said before it was stopped
    ::fcntl(results[0], F_SETFL, 0);
    QCOMPARE(::kill(pid, SIGCONT), 0);
    QCOMPARE(::read(results[0], &c, 1), ssize_t(1));
    ::close(results[0]);
    qInfo("stopped between open and lock at sample %d", sample);
    // 'h': it looked again and found the folder held; 'l' would be two copies at once, 'x' a
    // lock file wrongly said to be unusable.
    QCOMPARE(c, 'h');
#else
    QSKIP("needs fork and signals");
#endif
}

// Every child the tests start dies with the test, also one that became another user first (the
// kernel forgets the parent-death signal when a process changes its user), so that no holder or
// looping writer outlives a failed test.
void TestFolderLock::childrenDieWithTheTest_data() {
    QTest::addColumn<bool>("unprivileged");
    QTest::newRow("as the test's user") << false;
    QTest::newRow("as the unprivileged user") << true;
}

void TestFolderLock::childrenDieWithTheTest() {
#ifdef Q_OS_LINUX
    QFETCH(bool, unprivileged);
    const uid_t expectedUser =
        unprivileged && ::geteuid() == 0 ? coretest::kUnprivilegedUser : ::geteuid();
    const bool passed = coretest::inChild(
        [expectedUser] {
            int signal = 0;
            return ::prctl(PR_GET_PDEATHSIG, &signal) == 0 && signal == SIGKILL &&
                   ::geteuid() == expectedUser;
        },
        unprivileged ? coretest::RunAs::Unprivileged : coretest::RunAs::TheTest);
    QVERIFY(passed);
#else
    QSKIP("the parent-death signal is Linux's");
#endif
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
