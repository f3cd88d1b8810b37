// SPDX-License-Identifier: MIT
// The global method on the multimodal problem set (bench/multimodal_problems.h), without and
// with a Lipschitz constant, beside the interpolating method: for each published problem whether
// it found a global minimizer (within 1e-4 of the interval's width), its evaluations and its
// distance to the nearest global minimizer; for each class, how many it found and the median
// of the evaluations; with the constant, whether every certificate held (the least value within
// the gap below best_value).
//   compare_global            the tables
//   compare_global --check    the same, and exit status 1 where a target of the set is missed
//                             (the tests run it)
#include "golden_section_min.h"
#include "multimodal_problems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using golden_min_bench::known;
using golden_min_bench::multimodal_class;
using golden_min_bench::multimodal_problem;
using golden_min_bench::multimodal_problems;

struct run {
    golden_min::result r;
    bool found;
    bool certificate_holds;  // with L: the least value lies in [best - gap, best]
};

run search(int index, golden_min::method method, double lipschitz)
{
    const multimodal_problem& p = golden_min_bench::problem_at(index);
    golden_min::options o;
    o.method = method;
    o.lipschitz = lipschitz;
    const auto f = [&p](double x) { return p.f(p, x); };
    run out{golden_min::minimize(p.lower, p.upper, f, o), false, true};
    out.found = golden_min_bench::found_global(index, out.r.x);
    if (out.r.certified == 1) {
        const double least = known(index).value;
        out.certificate_holds = least >= out.r.best_value - out.r.certified_gap;
    }
    return out;
}

double median(std::vector<int> counts)
{
    if (counts.empty()) {
        return 0;
    }
    std::sort(counts.begin(), counts.end());
    const std::size_t n = counts.size();
    return n % 2 == 1 ? counts[n / 2] : 0.5 * (counts[n / 2 - 1] + counts[n / 2]);
}

struct summary {
    int problems = 0;
    int found = 0;
    int certified = 0;
    int certificates_false = 0;
    std::vector<int> evaluations;
    void add(const run& r)
    {
        ++problems;
        found += r.found ? 1 : 0;
        certified += r.r.certified;
        certificates_false += r.certificate_holds ? 0 : 1;
        evaluations.push_back(r.r.evaluations);
    }
};

const char* class_name(multimodal_class kind)
{
    switch (kind) {
    case multimodal_class::published: return "published (25)";
    case multimodal_class::shekel: return "Shekel-type (100)";
    case multimodal_class::hill: return "Hill-type (100)";
    case multimodal_class::narrow_well: return "narrow wells (50)";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int n = static_cast<int>(multimodal_problems().size());
    std::printf("| problem | interval | global: found, evaluations, distance | with L: found, "
                "evaluations, certified gap | L (published) | interpolating: found, "
                "evaluations |\n|---|---|---|---|---|---|\n");
    summary global[4];
    summary with_l[4];
    summary local[4];
    for (int i = 0; i < n; ++i) {
        const multimodal_problem& p = golden_min_bench::problem_at(i);
        const double lipschitz = known(i).lipschitz;
        const run g = search(i, golden_min::method::global, 0.0);
        const run l = search(i, golden_min::method::global, lipschitz);
        const run s = search(i, golden_min::method::interpolating, 0.0);
        const int k = static_cast<int>(p.kind);
        global[k].add(g);
        with_l[k].add(l);
        local[k].add(s);
        if (p.kind != multimodal_class::published) {
            continue;
        }
        char published[32] = "";
        if (p.published_lipschitz > 0) {
            std::snprintf(published, sizeof published, " (%g%s)", p.published_lipschitz,
                          p.published_lipschitz < lipschitz / 1.1 ? ", too small" : "");
        }
        std::printf("| %s | [%g, %g] | %s, %d, %.1e | %s, %d, %.2g%s | %.4g%s | %s, %d |\n", p.name,
                    p.lower, p.upper, g.found ? "yes" : "NO", g.r.evaluations,
                    golden_min_bench::distance_to_global(i, g.r.x), l.found ? "yes" : "NO",
                    l.r.evaluations, l.r.certified_gap, l.certificate_holds ? "" : " FALSE",
                    lipschitz, published, s.found ? "yes" : "no", s.r.evaluations);
    }
    std::printf("\n| problems | global: found, median evaluations | with L: found, median, "
                "certified, false certificates | interpolating: found, median |\n"
                "|---|---|---|---|\n");
    bool targets = true;
    for (int k = 0; k < 4; ++k) {
        std::printf("| %s | %d, %g | %d, %g, %d, %d | %d, %g |\n",
                    class_name(static_cast<multimodal_class>(k)), global[k].found,
                    median(global[k].evaluations), with_l[k].found, median(with_l[k].evaluations),
                    with_l[k].certified, with_l[k].certificates_false, local[k].found,
                    median(local[k].evaluations));
        targets = targets && with_l[k].certificates_false == 0;
    }
    // Every published problem, 99 of 100 of each generated class, every narrow well with L, at
    // a median of at most 60 evaluations on the published problems.
    targets = targets && global[0].found == global[0].problems &&
              with_l[0].found == with_l[0].problems && global[1].found >= 99 &&
              global[2].found >= 99 && with_l[3].found == with_l[3].problems &&
              median(global[0].evaluations) <= 60;
    if (check && !targets) {
        std::printf("a target of the set was missed\n");
        return 1;
    }
    return 0;
}
