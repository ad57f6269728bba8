// SPDX-License-Identifier: MIT
// Starts one program and measures it from outside, the same way for every program, whatever its
// toolkit: the time from the start of the process to the mapping of its first window, and the
// processor time and resident memory of the process at that moment, and the instructions its
// main thread ran in user space until then, which a busy machine does not disturb. Prints
//   startup_ms <wall> cpu_ms <processor> rss_kb <resident> instructions_m <millions, or -1>
//   anon_kb <resident memory of its own>
// and ends the program. Usage: bench-launch PROGRAM [ARGUMENTS...]
// The X server named by DISPLAY must have no window manager, so that the program's own window is
// mapped as a child of the root window, where this program watches for it.
#include <xcb/xcb.h>

#include <linux/perf_event.h>
#include <sys/syscall.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

std::string readSmallFile(const std::string& path) {
    std::string text;
    FILE* f = std::fopen(path.c_str(), "re");
    if (!f)
        return text;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

// The time every thread of the process has run so far, in nanoseconds: the first figure of each
// thread's schedstat, which the kernel keeps exact where the tick-based counters round.
long long processorNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long sum = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        sum += std::atoll(readSmallFile(tasks + "/" + entry->d_name + "/schedstat").c_str());
    }
    closedir(dir);
    return sum;
}

// A figure of the process's status file, in kB: "VmRSS" is all its resident memory, "RssAnon"
// the part that is its own (heap and stacks) rather than pages of files it maps, which every
// program mapping the same library or font shares.
long statusKb(pid_t pid, const char* field) {
    const std::string status = readSmallFile("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(field) + ":";
    const size_t at = status.find(key);
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + key.size());
}

// A counter of the user-space instructions of `pid`, which starts counting when the process
// replaces its image; -1 where the kernel allows no counter.
int instructionCounter(pid_t pid) {
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.enable_on_exec = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return int(syscall(SYS_perf_event_open, &attr, pid, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: bench-launch PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("bench-launch: no X server\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the server watches the root window before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // The child waits for the word to go, so that its counter is there before its program starts.
    int go[2];
    if (pipe2(go, O_CLOEXEC) != 0)
        return 2;
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        close(go[1]);
        char word = 0;
        if (read(go[0], &word, 1) != 1)
            _exit(127);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    close(go[0]);
    const int counter = instructionCounter(pid);
    const long long t0 = monotonicNs();
    if (write(go[1], "g", 1) != 1)
        return 2;
    close(go[1]);

    int rc = 1;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (bool waiting = true; waiting;) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect) {
                const long long t1 = monotonicNs();
                const long long cpu = processorNs(pid);
                const long rss = statusKb(pid, "VmRSS");
                const long anon = statusKb(pid, "RssAnon");
                long long instructions = -1;
                if (counter < 0 || read(counter, &instructions, sizeof instructions) !=
                                       ssize_t(sizeof instructions))
                    instructions = -1;
                std::printf(
                    "startup_ms %.2f cpu_ms %.2f rss_kb %ld instructions_m %.2f anon_kb %ld\n",
                    double(t1 - t0) / 1e6, double(cpu) / 1e6, rss,
                    instructions < 0 ? -1.0 : double(instructions) / 1e6, anon);
                rc = 0;
                waiting = false;
            }
            std::free(e);
            if (!waiting)
                break;
        }
        if (!waiting || xcb_connection_has_error(c))
            break;
        // The program may end without a window; it is looked after between the server's events.
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench-launch: %s ended without a window\n", argv[1]);
            xcb_disconnect(c);
            return 1;
        }
        poll(&pfd, 1, 100);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return rc;
}
