#include "golden_section_min.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

double cosine(double x) { return std::cos(x); }

// Writes the prompt, shows it at once (an interactive user must see it before the program
// waits), and reads one number. A bound that cannot be read is NaN, so the result says nan.
double read_bound(const char* prompt)
{
    std::fputs(prompt, stdout);
    std::fflush(stdout);
    double bound = 0.0;
    if (std::scanf("%lg", &bound) != 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return bound;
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
    std::printf("Minimum(%lg,%lg,cos(x))=%lg\n", a, b, printable_result(x));
    return 0;
}
