// SPDX-License-Identifier: MIT
#include "golden_section_min.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

double cosine(double x) { return std::cos(x); }

// Ends the program where its input or output failed, as GNU tools do: the program's name, what
// failed and the system's reason on standard error ("golden_min: write error: No space left on
// device"), and status 1. perror writes just that, and keeps stderr out of this program's own
// references, each of which the loader would look up at every start.
[[noreturn]] void fail(const char* what, int error)
{
    errno = error != 0 ? error : EIO;
    std::perror(what);
    std::exit(EXIT_FAILURE);
}

// Writes text and shows it at once: an interactive user must see a prompt before the program
// waits, and a failed write must be known before anything else touches errno.
void write_now(const char* text)
{
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) == EOF) {
        fail("golden_min: write error", errno);
    }
}

// Whether a read of standard input failed (its error indicator). glibc's ferror_unlocked reads
// the flag in place, an inline function of its header, where std::ferror would be one more
// function for the loader to look up at every start; this program has one thread.
bool input_failed()
{
#ifdef __GLIBC__
    return ferror_unlocked(stdin) != 0;
#else
    return std::ferror(stdin) != 0;
#endif
}

// Writes the prompt and reads one number. A bound that is not there to read (no number, or
// the end of the input) is NaN, so the result says nan. A read that fails ends the program:
// an error of the input sets the error indicator, before the first digit (scanf returns EOF)
// or after some (scanf converts those, and the number may have gone on: a pipe with nothing in
// it yet, read without waiting); and where memory runs out for a long number scanf returns EOF
// before the end of the input with neither indicator set. Either way the digits read must not
// stand for a number, nor run on into the next read. errno is looked at only then.
double read_bound(const char* prompt)
{
    write_now(prompt);
    double bound = 0.0;
    const int assigned = std::scanf("%lg", &bound);
    if (input_failed() || (assigned == EOF && std::feof(stdin) == 0)) {
        fail("golden_min: read error", errno);
    }
    return assigned == 1 ? bound : std::numeric_limits<double>::quiet_NaN();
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
        fail("golden_min: write error", errno);
    }
    return 0;
}
