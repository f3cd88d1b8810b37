// SPDX-License-Identifier: MIT
#include "golden_section_min.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

double cosine(double x) { return std::cos(x); }

// Ends the program where its input or output failed, as GNU tools do: the program's name, what
// failed and the system's reason on standard error, and status 1.
[[noreturn]] void fail(const char* what, int error)
{
    std::fprintf(stderr, "golden_min: %s: %s\n", what, std::strerror(error != 0 ? error : EIO));
    std::exit(EXIT_FAILURE);
}

// Writes text and shows it at once: an interactive user must see a prompt before the program
// waits, and a failed write must be known before anything else touches errno.
void write_now(const char* text)
{
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) == EOF) {
        fail("write error", errno);
    }
}

// Writes the prompt and reads one number. A bound that is not there to read (no number, or
// the end of the input) is NaN, so the result says nan; a read that fails (an error of the
// input, or no memory for a long number, whose digits would otherwise run into the next read)
// ends the program.
double read_bound(const char* prompt)
{
    write_now(prompt);
    double bound = 0.0;
    errno = 0;
    if (std::scanf("%lg", &bound) == 1) {
        return bound;
    }
    if (std::ferror(stdin) != 0) {
        fail("read error", errno);
    }
    if (errno == ENOMEM) {
        fail("read error", ENOMEM);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// A NaN result prints as "nan" on every platform: the sign of a NaN that the arithmetic makes
// is the processor's (x86 sets it, ARM does not), and "%lg" would show it as "-nan".
double printable_result(double x) { return std::isnan(x) ? std::fabs(x) : x; }

}  // namespace

int main()
{
    // A build with -Ofast links start-up code that turns on flush-to-zero; the search must
    // see IEEE subnormals, so start from the default floating-point environment.
    std::fesetenv(FE_DFL_ENV);

    const double a = read_bound("Input a=");
    const double b = read_bound("Input b=");
    const double x = golden_section_min(a, b, cosine);
    if (std::printf("Minimum(%lg,%lg,cos(x))=%lg\n", a, b, printable_result(x)) < 0 ||
        std::fflush(stdout) == EOF) {
        fail("write error", errno);
    }
    return 0;
}
