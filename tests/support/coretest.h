// SPDX-License-Identifier: MIT
#pragma once
// Small helpers shared by the core tests: raw file access, printing records, the settings store
// in memory, child processes, and a folder in which writes fail.
#include "core/records.h"
#include "core/settings.h"
#include "support/memorysettingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/sysmacros.h>
#endif

namespace tarvu {
inline char* toString(const RecordEntry& e) {
    return QTest::toString(QStringLiteral("{\"%1\",\"%2\",%3,\"%4\"}")
                               .arg(e.date, e.time, QString::number(e.moves), e.name));
}
} // namespace tarvu

namespace coretest {

// The settings store of every test, in memory.
using MemorySettingsStore = tarvu::test::MemorySettingsStore;

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList entries(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

#ifdef Q_OS_UNIX
// The unprivileged user the tests become when they run as root: nobody.
inline constexpr uid_t kUnprivilegedUser = 65534;

// Who a child process runs as.
enum class RunAs {
    TheTest,      // the user the test runs as
    Unprivileged, // user and group 65534 when the test runs as root, else the test's own user
};

// Makes a forked process die with the process `parent` that forked it, however that one ends (a
// failed check, a crash, CTest's timeout), so that no child is ever left running after its test.
// It must come after any change of user, since the kernel forgets it then.
inline void dieWithParent(pid_t parent) {
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != parent)
        _exit(0); // the parent ended before the line above
}

// Forks a child process that runs `body` as `as` and ends with its result as exit status (2
// when it could not become that user). The child dies with the test. Returns the child's
// process number to the test, or -1 when there is no child.
inline pid_t startChild(const std::function<int()>& body, RunAs as = RunAs::TheTest) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t test = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (as == RunAs::Unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 ||
         ::setuid(kUnprivilegedUser) != 0))
        _exit(2);
    dieWithParent(test);
    _exit(body());
}

// Waits for the child `pid` to end and returns its wait status, or -1 when there is none.
inline int waitForChild(pid_t pid) {
    int status = 0;
    if (pid <= 0)
        return -1;
    while (::waitpid(pid, &status, 0) != pid)
        if (errno != EINTR)
            return -1;
    return status;
}

// Whether the wait status is that of a child that ended by itself with status 0.
inline bool succeeded(int status) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs check in a child process as `as` and returns its result; anything the check changes in
// memory stays in the child.
inline bool inChild(const std::function<bool()>& check, RunAs as = RunAs::TheTest) {
    return succeeded(waitForChild(startChild([&check] { return check() ? 0 : 1; }, as)));
}

// Runs check where no file can be written into dir, and returns its result. The folder is made
// read-only; where that does not stop writes (as for root), check runs instead in a child process
// whose file-size limit is 0, with SIGXFSZ ignored so that the write fails with an error.
inline bool withWritesFailing(const QString& dir, const std::function<bool()>& check) {
    const QFileDevice::Permissions old = QFile::permissions(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString probe = dir + QStringLiteral("/.probe");
    bool blocked = false;
    {
        QFile f(probe);
        blocked = !f.open(QIODevice::WriteOnly);
    }
    if (blocked) {
        const bool ok = check();
        QFile::setPermissions(dir, old);
        return ok;
    }
    QFile::remove(probe);
    QFile::setPermissions(dir, old);
    return inChild([&check] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{0, 0};
        setrlimit(RLIMIT_FSIZE, &lim);
        return check();
    });
}
#endif

// Whether the test may make device nodes of its own: only root can.
inline bool canMakeDeviceNodes() {
#ifdef Q_OS_LINUX
    return geteuid() == 0;
#else
    return false;
#endif
}

// Makes a device node of the test's own at `path`, inside its temporary folder: the null device
// (minor 3) or the zero device (minor 5). A link to it stands for a link to a device; a writer
// that wrongly followed the link would replace only this node, never the system's device.
// False where the test cannot make one.
inline bool makeDeviceNode(const QString& path, unsigned minor) {
#ifdef Q_OS_LINUX
    return canMakeDeviceNodes() &&
           mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, minor)) == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(minor);
    return false;
#endif
}

// Runs check as a user whom file permissions stop: directly when the test does not run as root;
// as root, in a child process that has become user 65534 (nobody). Returns its result; anything
// the check changes in memory stays in the child then.
inline bool asUnprivileged(const std::function<bool()>& check) {
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        return check();
    return inChild(check, RunAs::Unprivileged);
#else
    return check();
#endif
}

} // namespace coretest
