// SPDX-License-Identifier: MIT
// The cost of golden_section_min with the cosine, beside the bare cost of the very cosine
// evaluations it makes, so that the search's own overhead shows as a ratio.
#include "golden_section_min.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

double cosine(double x) { return std::cos(x); }

std::vector<double>& recorded_points()
{
    static std::vector<double> points;
    return points;
}

double recording_cosine(double x)
{
    recorded_points().push_back(x);
    return std::cos(x);
}

std::vector<double> points_evaluated(double a, double b)
{
    recorded_points().clear();
    golden_section_min(a, b, recording_cosine);
    return recorded_points();
}

void search(benchmark::State& state, double a, double b)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(golden_section_min(a, b, cosine));
    }
    state.counters["evaluations"] = static_cast<double>(points_evaluated(a, b).size());
}

void bare_evaluations(benchmark::State& state, double a, double b)
{
    const std::vector<double> points = points_evaluated(a, b);
    for (auto _ : state) {
        for (const double x : points) {
            benchmark::DoNotOptimize(cosine(x));
        }
    }
    state.counters["evaluations"] = static_cast<double>(points.size());
}

// Reports as usual, then the time of each search over that of its bare evaluations.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    ratio_reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            const double ns_per_call = run.GetAdjustedRealTime();
            if (slash != std::string::npos) {
                times_[name.substr(slash + 1)][name.substr(0, slash)] = ns_per_call;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [interval, times] : times_) {
            const auto search_time = times.find("search");
            const auto bare_time = times.find("bare_evaluations");
            if (search_time != times.end() && bare_time != times.end()) {
                std::printf("%s: search / bare evaluations = %.3f\n", interval.c_str(),
                            search_time->second / bare_time->second);
            }
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

BENCHMARK_CAPTURE(search, cos_0_to_6_28, 0.0, 6.28);
BENCHMARK_CAPTURE(bare_evaluations, cos_0_to_6_28, 0.0, 6.28);
BENCHMARK_CAPTURE(search, cos_whole_double_range, -DBL_MAX, DBL_MAX);
BENCHMARK_CAPTURE(bare_evaluations, cos_whole_double_range, -DBL_MAX, DBL_MAX);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
