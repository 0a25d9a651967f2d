// Start-up of both programs against their floors: a plain Qt program that
// shows the same first window (bench/floor.cpp). Measured from starting the
// process to its first painted window, with the peak memory by then; each
// program and its floor run in alternating pairs, and the ratios are medians
// over the pairs. The probe plugin reports both from inside each program.
// Usage: bench_startup [pairs]   (default 21)
#include "timing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double peakMb = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Program {
    const char* name;
    std::string path;
    const char* argument; // or nullptr
};

bool startOnce(const Program& program, Sample& sample) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string folder = program.path.substr(0, program.path.rfind('/') + 1);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        // The programs' own warnings are no part of the figures.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        setenv("MOGU_BENCH_FD", std::to_string(fds[1]).c_str(), 1);
        setenv("QT_PLUGIN_PATH", MOGU_BENCH_PLUGIN_DIR, 1);
        setenv("QT_QPA_GENERIC_PLUGINS", "mogubenchprobe", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        execl(program.path.c_str(), program.path.c_str(), program.argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string line;
    pollfd wait{fds[0], POLLIN, 0};
    char buffer[128];
    while (poll(&wait, 1, 30000) > 0) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    long long shownNs = 0;
    long peakKb = 0;
    if (std::sscanf(line.c_str(), "%lld %ld", &shownNs, &peakKb) != 2) {
        std::fprintf(stderr, "%s reported no first window\n", program.path.c_str());
        return false;
    }
    sample = {double(shownNs - started) / 1e6, double(peakKb) / 1024};
    return true;
}

} // namespace

struct Pair {
    const char* name;
    Program floor;
    Program program;
};

struct Figures {
    std::vector<double> floorMs, floorMb, programMs, programMb, msRatio, mbRatio;
};

int main(int argc, char* argv[]) {
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 21;
    const Pair kinds[] = {{.name = "launcher",
                     .floor = {"floor", MOGU_BENCH_FLOOR, "launcher"},
                     .program = {"pyokora", MOGU_BENCH_LAUNCHER, nullptr}},
                    {.name = "maker",
                     .floor = {"floor", MOGU_BENCH_FLOOR, "maker"},
                     .program = {"pokorin", MOGU_BENCH_MAKER, nullptr}}};
    Figures figures[std::size(kinds)];
    for (int run = -1; run < pairs; ++run) { // run -1 warms the file cache
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const Pair& kind = kinds[k];
            Figures& f = figures[k];
            Sample floor, program;
            // Which of the two goes first alternates, so neither always runs on a warmer cache.
            const bool floorFirst = run % 2 == 0;
            if (!startOnce(floorFirst ? kind.floor : kind.program, floorFirst ? floor : program)
                || !startOnce(floorFirst ? kind.program : kind.floor, floorFirst ? program : floor))
                return 1;
            if (run < 0)
                continue;
            f.floorMs.push_back(floor.ms);
            f.floorMb.push_back(floor.peakMb);
            f.programMs.push_back(program.ms);
            f.programMb.push_back(program.peakMb);
            f.msRatio.push_back(program.ms / floor.ms);
            f.mbRatio.push_back(program.peakMb / floor.peakMb);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up to the first painted window, medians of %d alternating pairs (platform %s)\n", pairs,
                platform ? platform : "offscreen");
    std::printf("%-10s %12s %12s %14s %14s %10s %10s\n", "", "floor ms", "program ms", "floor peak MB",
                "program MB", "time", "memory");
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const Figures& f = figures[k];
        std::printf("%-10s %12.1f %12.1f %14.1f %14.1f %9.3fx %9.3fx\n", kinds[k].name, bench::median(f.floorMs),
                    bench::median(f.programMs), bench::median(f.floorMb), bench::median(f.programMb),
                    bench::median(f.msRatio), bench::median(f.mbRatio));
    }
    return 0;
}
