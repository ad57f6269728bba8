// SPDX-License-Identifier: MIT
#include "core/folderlock.h"

namespace tarvu {

FolderLock::FolderLock(QString lockFile) : m_path(std::move(lockFile)) {}

FolderLock::~FolderLock() {
    // Without the lock the file is left alone, since another copy may hold it.
    if (m_held != kNoLock)
        dropLock(m_path, m_held);
}

LockState FolderLock::tryLock() {
    // Drops the message of an earlier failed try.
    m_problem.clear();
    if (m_held != kNoLock)
        return LockState::Locked;
    return takeLock(m_path, m_held, m_problem);
}

} // namespace tarvu
