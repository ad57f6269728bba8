// SPDX-License-Identifier: MIT
// One copy of the game per folder: a second lock on a held folder is refused, a lock left by a
// process that died is taken over, and a released lock leaves nothing behind.
#include "core/folderlock.h"
#include "core/gamefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tarvu;

class TestFolderLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyRefused();
    void staleLockTakenOver();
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

void TestFolderLock::staleLockTakenOver() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const GameFolder folder(dir.path());
    // A copy that takes the lock and dies without letting it go, as a crash would.
    const pid_t pid = fork();
    if (pid == 0) {
        auto* lock = new FolderLock(folder.lockFile());
        _exit(lock->tryLock() == FolderLock::Result::Locked ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QLatin1StringView(kLockFileName))));
    FolderLock next(folder.lockFile());
    QCOMPARE(next.tryLock(), FolderLock::Result::Locked);
#else
    QSKIP("needs fork");
#endif
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
