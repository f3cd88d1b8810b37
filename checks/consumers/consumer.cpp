// SPDX-License-Identifier: MIT
// A program that uses the installed or embedded library as any user would: all three forms of
// golden_section_min, a search inside an objective, and searches on two threads at once. Every
// result must have the same bits, those the library gives in its own tests, whatever flags
// this program was built with. Prints what it found and exits 0 when all agree.
#include "golden_section_min.h"
#ifdef CONSUMER_OF_INSTALLED_LIBRARY
// Installed, the headers are also found by their folder's name.
#include <golden_min/golden_min.h>
#include <golden_min/golden_section_min.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The result for |x - 0.3| on [-2.2, 4.4], worked out in strict binary64.
constexpr double expected = 0x1.33333334c65abp-2;

double distance_to_vertex(double x) { return std::fabs(x - 0.3); }

double distance_to_context(double x, void* context)
{
    return std::fabs(x - *static_cast<const double*>(context));
}

bool same_bits(double x, double y)
{
    std::uint64_t u = 0;
    std::uint64_t v = 0;
    std::memcpy(&u, &x, sizeof u);
    std::memcpy(&v, &y, sizeof v);
    return u == v;
}

int failures = 0;

void expect(const char* what, double result)
{
    const bool ok = same_bits(result, expected);
    std::printf("%-28s %a %s\n", what, result, ok ? "ok" : "DIFFERS");
    failures += ok ? 0 : 1;
}

}  // namespace

int main()
{
    expect("function pointer", golden_section_min(-2.2, 4.4, distance_to_vertex));

    double vertex = 0.3;
    expect("context pointer", golden_section_min(-2.2, 4.4, distance_to_context, &vertex));

    expect("capturing lambda",
           golden_section_min(-2.2, 4.4, [&vertex](double x) { return std::fabs(x - vertex); }));

    double inner_result = 0.0;
    const double outer = golden_section_min(-2.2, 4.4, [&](double x) {
        inner_result = golden_section_min(-2.2, 4.4, distance_to_vertex);
        return std::fabs(x - vertex);
    });
    expect("nested: outer search", outer);
    expect("nested: inner search", inner_result);

    double on_first_thread = 0.0;
    double on_second_thread = 0.0;
    std::thread first([&] {
        on_first_thread =
            golden_section_min(-2.2, 4.4, [](double x) { return std::fabs(x - 0.3); });
    });
    std::thread second(
        [&] { on_second_thread = golden_section_min(-2.2, 4.4, distance_to_context, &vertex); });
    first.join();
    second.join();
    expect("first of two threads", on_first_thread);
    expect("second of two threads", on_second_thread);

    std::printf("%s\n", failures == 0 ? "all forms agree" : "results differ");
    return failures == 0 ? 0 : 1;
}
