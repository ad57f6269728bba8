// SPDX-License-Identifier: MIT
// One copy of the game per folder: a second lock on a held folder is refused, whoever holds it and
// in whatever PID namespace; a lock left by a process that died is taken whatever the file holds;
// a lock file that cannot hold a lock is said, naming why; a released lock leaves nothing behind.
#include "core/folderlock.h"
#include "core/gamefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// Reads exactly `size` bytes from the child's pipe, waiting at most a minute for them: a child
// that hangs (a deadlock after fork on a loaded machine) must fail the test, not stall the run.
bool readFromChild(int fd, void* data, size_t size) {
    auto* out = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 60'000) != 1)
            return false;
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// Kills the forked holder and reaps the child however the test leaves, so that no process is
// left holding the test's output open.
class ChildReaper {
public:
    explicit ChildReaper(pid_t child) : m_child(child) {}
    ~ChildReaper() {
        if (m_holder > 0)
            ::kill(m_holder, SIGKILL);
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;
    void setHolder(pid_t holder) { m_holder = holder; }
    // The test has reaped the child itself.
    void reaped() { m_child = m_holder = 0; }

private:
    pid_t m_child;
    pid_t m_holder = 0;
};

} // namespace
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyRefused();
    void whatIsInPlace_data();
    void whatIsInPlace();
    void livingHolderThenKilled_data();
    void livingHolderThenKilled();
};

void TestFolderLock::secondCopyRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    {
        FolderLock first(folder.lockFile());
        QCOMPARE(first.tryLock(), FolderLock::Result::Locked);
        FolderLock second(folder.lockFile());
        QCOMPARE(second.tryLock(), FolderLock::Result::HeldByAnother);
        // Another folder is another game.
        QTemporaryDir other;
        FolderLock elsewhere(GameFolder(other.path()).lockFile());
        QCOMPARE(elsewhere.tryLock(), FolderLock::Result::Locked);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QLatin1StringView(kLockFileName))));
    FolderLock after(folder.lockFile());
    QCOMPARE(after.tryLock(), FolderLock::Result::Locked);
}

// What a lock file left in the folder holds decides nothing: only a living holder does.
void TestFolderLock::whatIsInPlace_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");
    const int locked = int(FolderLock::Result::Locked);
    const int unusable = int(FolderLock::Result::Unusable);
    QTest::newRow("empty (power cut)") << u"file"_s << QByteArray() << locked;
    QTest::newRow("another host's")
        << u"file"_s << QByteArray("pid 1\nhost elsewhere.example\n") << locked;
    QTest::newRow("garbage") << u"file"_s << QByteArray("\xff\x00\x7f garbage", 12) << locked;
    // After a crash in a PID namespace the next copy can get the dead one's number.
    QTest::newRow("this process's own number")
        << u"file"_s << QString::number(QCoreApplication::applicationPid()).toLatin1() << locked;
    QTest::newRow("a folder in its place") << u"folder"_s << QByteArray() << unusable;
#ifdef Q_OS_WIN
    // QFile::link makes a shortcut on Windows, which is an ordinary file to the kernel: the lock
    // takes it like any file left behind, and never writes through it.
    QTest::newRow("a shortcut in its place") << u"link"_s << QByteArray() << locked;
#else
    QTest::newRow("a link in its place") << u"link"_s << QByteArray() << unusable;
#endif
}

void TestFolderLock::whatIsInPlace() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    const QString target = dir.filePath(u"elsewhere.txt"_s);
    if (kind == u"file") {
        QFile f(folder.lockFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(folder.lockFile()));
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("kept"), 4);
        f.close();
        QVERIFY(QFile::link(target, folder.lockFile()));
    }
    {
        FolderLock lock(folder.lockFile());
        QCOMPARE(int(lock.tryLock()), expected);
        if (expected == int(FolderLock::Result::Unusable)) {
            QVERIFY(!lock.problem().isEmpty());
        } else {
            QVERIFY(lock.problem().isEmpty());
            FolderLock second(folder.lockFile());
            QCOMPARE(second.tryLock(), FolderLock::Result::HeldByAnother);
        }
    }
    if (kind == u"link") {
        // Never written through.
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }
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
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(ready[0]);
        pid_t holder = ::getpid();
        if (ownPidNamespace) {
            if (::unshare(CLONE_NEWPID) != 0) {
                holder = 0;
                (void)!::write(ready[1], &holder, sizeof holder);
                _exit(0);
            }
            // The first child in the new namespace is its process 1.
            holder = fork();
            if (holder != 0) {
                (void)!::write(ready[1], &holder, sizeof holder);
                int st = 0;
                waitpid(holder, &st, 0);
                _exit(0);
            }
        } else {
            (void)!::write(ready[1], &holder, sizeof holder);
        }
        auto* lock = new FolderLock(folder.lockFile());
        const char answer = lock->tryLock() == FolderLock::Result::Locked ? 'l' : 'x';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    ChildReaper reaper(pid);
    pid_t holder = 0;
    char answer = 0;
    const bool holderKnown = readFromChild(ready[0], &holder, sizeof holder);
    if (holderKnown)
        reaper.setHolder(holder);
    const bool answered = holderKnown && holder > 0 && readFromChild(ready[0], &answer, 1);
    ::close(ready[0]);
    if (holderKnown && holder == 0)
        QSKIP("this machine does not let the test make a PID namespace (unshare refused)");
    if (!answered || answer != 'l')
        QFAIL("the child could not take the lock");
    {
        FolderLock second(folder.lockFile());
        QCOMPARE(second.tryLock(), FolderLock::Result::HeldByAnother);
    }
    // Killed as a crash would end it: the file stays, the kernel drops the lock. The outer child
    // of the namespace case ends once its process 1 has ended.
    ::kill(holder, SIGKILL);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    reaper.reaped();
    QVERIFY(QFileInfo::exists(folder.lockFile()));
    FolderLock next(folder.lockFile());
    QCOMPARE(next.tryLock(), FolderLock::Result::Locked);
#else
    QSKIP("needs fork");
#endif
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
