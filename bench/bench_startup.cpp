// Start-up of the launcher against a bare Qt window of the same size (and the
// same window with one Japanese text): the time from starting the process to
// its first painted window, and the peak memory by then, as medians over
// alternating runs. The probe plugin reports both from inside each program.
// Usage: bench_startup [runs]   (default 20)
#include "timing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <iterator>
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

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const Program programs[] = {{"bare window (baseline)", MOGU_BENCH_BASELINE, nullptr},
                                {"bare window + Japanese text", MOGU_BENCH_BASELINE, "--japanese"},
                                {"launcher", MOGU_BENCH_LAUNCHER, nullptr}};
    constexpr int kPrograms = int(std::size(programs));
    std::vector<double> ms[kPrograms], peak[kPrograms];
    Sample sample;
    for (int run = -1; run < runs; ++run) { // run -1 warms the file cache
        for (int p = 0; p < kPrograms; ++p) {
            if (!startOnce(programs[p], sample))
                return 1;
            if (run >= 0) {
                ms[p].push_back(sample.ms);
                peak[p].push_back(sample.peakMb);
            }
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up to the first painted window, medians of %d runs (platform %s)\n", runs,
                platform ? platform : "offscreen");
    std::printf("%-40s %10s %10s\n", "", "ms", "peak MB");
    for (int p = 0; p < kPrograms; ++p)
        std::printf("%-40s %10.1f %10.1f\n", programs[p].name, bench::median(ms[p]), bench::median(peak[p]));
    for (int p = 0; p < kPrograms - 1; ++p)
        std::printf("%-40s %9.2fx %9.2fx\n", (std::string("launcher / ") + programs[p].name).c_str(),
                    bench::median(ms[kPrograms - 1]) / bench::median(ms[p]),
                    bench::median(peak[kPrograms - 1]) / bench::median(peak[p]));
    return 0;
}
