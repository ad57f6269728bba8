// SPDX-License-Identifier: MIT
#pragma once
// One copy of the game per program folder: two copies on one folder would each rewrite the other's
// records and fight over the saved position and the resume flag.
//
// The lock is an advisory lock the kernel holds on an open lock file for as long as the process
// lives; it is dropped however the process ends (a crash, a kill, a power cut), in any PID
// namespace and whatever host wrote the file. The file's content only tells people (and the
// previous version, which used QLockFile) who holds it, and is never used to decide: a file left
// behind, empty, foreign or full of garbage is simply taken. A file the game did not make for the
// lock (a hard link to another file, another user's file) is never written to.
#include <QString>

namespace tarvu {

class FolderLock {
public:
    // The lock file of a program folder: GameFolder::lockFile().
    explicit FolderLock(QString lockFile);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Lets the lock go and removes the lock file.
    ~FolderLock();

    enum class Result {
        Locked,        // this copy has the folder until it ends
        HeldByAnother, // another copy is running on this folder
        NotPossible,   // no lock file can be made there (a folder the player cannot write, a
                       // read-only file system): nothing to guard
        Unusable,      // the lock file cannot hold a lock (a folder, a link or a hard link in its
                       // place, a file the player cannot open in their own folder, a file system
                       // without locks): problem() says why
    };
    Result tryLock();
    // Why the lock could not be taken, for the player; empty after Locked and HeldByAnother.
    [[nodiscard]] const QString& problem() const { return m_problem; }

private:
    void release();

    QString m_path;
    QString m_problem;
    int m_fd = -1;
#ifdef Q_OS_WIN
    void* m_handle = nullptr; // the lock file's HANDLE while this copy holds it
#endif
};

} // namespace tarvu
