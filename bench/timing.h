#pragma once
// The plain timing the benchmarks share: medians of repeated runs on the
// monotonic clock, in milliseconds.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median time of `run`, repeated for at least `minRuns` runs and `budgetMs`.
template <class Run>
double medianMs(Run&& run, double budgetMs = 1000, int minRuns = 5) {
    std::vector<double> times;
    const double start = nowMs();
    while (int(times.size()) < minRuns || nowMs() - start < budgetMs) {
        const double before = nowMs();
        run();
        times.push_back(nowMs() - before);
    }
    return median(times);
}

} // namespace bench
