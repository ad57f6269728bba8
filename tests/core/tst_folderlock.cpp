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
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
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
    QTest::newRow("a link in its place") << u"link"_s << QByteArray() << unusable;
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
    pid_t holder = 0;
    char answer = 0;
    const bool answered = ::read(ready[0], &holder, sizeof holder) == sizeof holder && holder > 0 &&
                          ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (!answered || answer != 'l') {
        ::kill(holder > 0 ? holder : pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (holder == 0)
            QSKIP("this machine does not let the test make a PID namespace (unshare refused)");
        QFAIL("the child could not take the lock");
    }
    {
        FolderLock second(folder.lockFile());
        QCOMPARE(second.tryLock(), FolderLock::Result::HeldByAnother);
    }
    // Killed as a crash would end it: the file stays, the kernel drops the lock. The outer child
    // of the namespace case ends once its process 1 has ended.
    ::kill(holder, SIGKILL);
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(QFileInfo::exists(folder.lockFile()));
    FolderLock next(folder.lockFile());
    QCOMPARE(next.tryLock(), FolderLock::Result::Locked);
#else
    QSKIP("needs fork");
#endif
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
