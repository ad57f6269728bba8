// SPDX-License-Identifier: MIT
#pragma once
// One copy of the game per program folder: two copies on one folder would each rewrite the other's
// records and fight over the saved position and the resume flag.
//
// The lock is an advisory lock the kernel holds on an open lock file for as long as the process
// lives (takeLock in the system layer). It is dropped however the process ends (a crash, a kill, a
// power cut), in any PID namespace and whatever host wrote the file. The file's content only tells
// people (and the previous version, which used QLockFile) who holds it, and is never used to
// decide: a file left behind, empty, foreign or full of garbage is simply taken. A file the game
// did not make for the lock (a hard link to another file, another user's file) is never written
// to.
#include "core/system/system.h"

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

    // Takes the lock, or says why not (LockState). Once taken, it is held until this object goes.
    LockState tryLock();
    // Why the lock could not be taken, for the player; empty after Locked and HeldByAnother.
    [[nodiscard]] const QString& problem() const { return m_problem; }

private:
    QString m_path;
    QString m_problem;
    LockHandle m_held = kNoLock; // the open lock file while this copy holds the lock
};

} // namespace tarvu
