// SPDX-License-Identifier: MIT
#pragma once
// One copy of the game per program folder: two copies on one folder would each rewrite the other's
// records and fight over the saved position and the resume flag.
#include <QLockFile>
#include <QString>

namespace tarvu {

class FolderLock {
public:
    // The lock file of a program folder: GameFolder::lockFile().
    explicit FolderLock(const QString& lockFile);

    enum class Result {
        Locked,        // this copy has the folder until it ends
        HeldByAnother, // another copy is running on this folder
        NotPossible,   // no lock file can be made there (a read-only folder): nothing to guard
    };
    // A lock left by a copy that crashed is taken over: its process is gone.
    Result tryLock();

private:
    QLockFile m_lock;
};

} // namespace tarvu
