// SPDX-License-Identifier: MIT
// libFuzzer target for golden_section_min. The fuzzer picks the bit patterns of both ends and an
// objective from a small family, with its parameters; every call must hold everything the
// randomized property test checks, against the unguarded loop, or, for an objective whose
// minimizer p is known, end near p. A broken property aborts.
//
// Input: 8 bytes each for a, b, and two parameters p and q (bit patterns of doubles), one byte
// for the kind of objective and one for its level count (and, for a step, where it is NaN);
// for a known minimizer p, two more give the exponents of its slopes (their mantissas come from
// the last two bytes before them), and 20 more the options of a golden_min::search of it too
// (the magnitudes of two doubles as tolerances, and an evaluation limit of 0 or 2 to 2,001),
// checked step by step and against minimize and ask_tell, and one more the method (its lowest
// bit: interpolating; the next: the global method instead, and the one after, with both slopes'
// larger as its Lipschitz constant); missing bytes read as zero.
#include "golden_section_min.h"

#include "double_bits.h"
#include "evaluation_log.h"
#include "search_properties.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

enum class kind : std::uint8_t {
    levelled_cosine,    // cos(x) rounded down to one of a few levels: many ties
    levelled_parabola,  // (x - p)^2 likewise
    nan_region,         // NaN on [p, q], |x - p| elsewhere
    step,               // one value below p, another from p on; either may be NaN
    bits_hash,          // a hash of the bits of x, seeded by p, with few distinct values
    linear,             // p * x: falling or rising, and stuck brackets at large magnitudes
    known_minimizer,    // falls up to p and rises after it, with slopes from 2^-20 to 2^21
    count
};

// The objective of the current input. An objective_fn carries no context, and the fuzzer runs
// one input at a time.
struct objective_parameters {
    kind k;
    double p;
    double q;
    double levels;
    std::uint8_t flags;
};

objective_parameters current{};

double levelled(double y) { return std::floor(y * current.levels); }

double fuzzed_objective(double x)
{
    switch (current.k) {
    case kind::levelled_cosine: return levelled(std::cos(x));
    case kind::levelled_parabola: return levelled((x - current.p) * (x - current.p));
    case kind::nan_region: return x >= current.p && x <= current.q ? nan : std::fabs(x - current.p);
    case kind::step: {
        const double below = (current.flags & 1U) != 0 ? nan : 1.0;
        const double from_p_on = (current.flags & 2U) != 0 ? nan : 0.0;
        return x < current.p ? below : from_p_on;
    }
    case kind::bits_hash: {
        std::uint64_t h = (bits_of(x) ^ bits_of(current.p)) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29U;
        return static_cast<double>(h % (static_cast<std::uint64_t>(current.levels) + 1U));
    }
    case kind::linear:
    case kind::known_minimizer:
    case kind::count: break;
    }
    return current.p * x;
}

double read_double(const std::array<std::uint8_t, 57>& bytes, std::size_t at)
{
    std::uint64_t u = 0;
    std::memcpy(&u, bytes.data() + at, sizeof u);
    return from_bits(u);
}

// Valid options from bytes 36 to 55: NaN tolerances (which are invalid) read as 0.
golden_min::options options_from(const std::array<std::uint8_t, 57>& bytes)
{
    const auto magnitude = [](double t) { return std::isnan(t) ? 0.0 : std::fabs(t); };
    std::uint32_t limit = 0;
    std::memcpy(&limit, bytes.data() + 52, sizeof limit);
    golden_min::options o;
    o.absolute_tolerance = magnitude(read_double(bytes, 36));
    o.relative_tolerance = magnitude(read_double(bytes, 44));
    o.max_evaluations = limit % 2001 == 0 ? 0 : static_cast<int>(limit % 2000 + 2);
    // The method from the byte after the options, where there is one.
    o.method = (bytes[56] & 1) != 0 ? golden_min::method::interpolating
                                    : golden_min::method::golden_section;
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<std::uint8_t, 57> bytes{};
    std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    const double a = read_double(bytes, 0);
    const double b = read_double(bytes, 8);
    current.p = read_double(bytes, 16);
    current.q = read_double(bytes, 24);
    current.k = static_cast<kind>(bytes[32] % static_cast<std::uint8_t>(kind::count));
    current.levels = 1.0 + bytes[33] % 64;
    current.flags = bytes[33];

    std::string broken;
    if (current.k == kind::known_minimizer) {
        if (!(std::isfinite(a) && std::isfinite(b) && a <= current.p && current.p <= b)) {
            return 0;
        }
        const double falling = std::ldexp(1.0 + bytes[33] / 256.0, bytes[34] % 41 - 20);
        const double rising = std::ldexp(1.0 + bytes[32] / 256.0, bytes[35] % 41 - 20);
        const v_shape v{current.p, falling, rising};
        broken = check_finds_minimizer(a, b, v);
        if (broken.empty() && size > 36) {
            golden_min::options o = options_from(bytes);
            if ((bytes[56] & 2U) != 0) {
                // The global method, with a Lipschitz constant of both slopes or without one.
                o.method = golden_min::method::global;
                o.lipschitz = (bytes[56] & 4U) != 0 ? std::fmax(falling, rising) : 0.0;
                broken = check_global_search(a, b, v, o);
            } else {
                broken = check_search_with_options(a, b, v, o);
            }
        }
    } else {
        broken = check_search_properties(a, b, recorded<fuzzed_objective>);
    }
    if (!broken.empty()) {
        std::fprintf(
            stderr, "golden_section_min(%a, %a), objective %d (p %a, q %a, levels %g): %s\n", a, b,
            static_cast<int>(current.k), current.p, current.q, current.levels, broken.c_str());
        std::abort();
    }
    return 0;
}
