// SPDX-License-Identifier: MIT
#include "core/folderlock.h"

namespace tarvu {

FolderLock::FolderLock(const QString& lockFile) : m_lock(lockFile) {
    // Stale only when its process is gone: a game can run for days, so no age makes a lock stale.
    m_lock.setStaleLockTime(0);
}

FolderLock::Result FolderLock::tryLock() {
    if (m_lock.tryLock(0))
        return Result::Locked;
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldByAnother
                                                        : Result::NotPossible;
}

} // namespace tarvu
