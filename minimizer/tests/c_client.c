/* SPDX-License-Identifier: MIT */
/* Calls the search through golden_min.h from C99, with the cosine and a context it counts in. */
#include "c_client.h"

#include "golden_min.h"

#include <math.h>

/* Runs the cosine search through the C interface and flattens what comes back into
   c_client_result. The objective counts its own calls through the context pointer, which must
   point to an int that starts at zero. One run takes its tolerances and limit from the caller and
   checks that count against the reported evaluations; the other passes a null options pointer and
   leaves the count unchecked. The remaining functions carry default options and ending names
   across in the same plain types. */
static double counted_cosine(double x, void* context)
{
    ++*(int*)context;
    return cos(x);
}

c_client_result c_client_from(golden_min_result r)
{
    c_client_result out;
    out.x = r.x;
    out.lower = r.lower;
    out.upper = r.upper;
    out.best_x = r.best_x;
    out.best_value = r.best_value;
    out.evaluations = r.evaluations;
    out.iterations = r.iterations;
    /* Stored as an int, the form c_client_ending_name takes back. */
    out.how = (int)r.how;
    out.stop_code = r.stop_code;
    return out;
}

c_client_result c_client_minimize_cosine(double a, double b, double absolute_tolerance,
                                         double relative_tolerance, int max_evaluations)
{
    golden_min_options options = golden_min_default_options();
    int calls = 0;
    c_client_result out;
    options.absolute_tolerance = absolute_tolerance;
    options.relative_tolerance = relative_tolerance;
    options.max_evaluations = max_evaluations;
    out = c_client_from(golden_min_minimize(a, b, counted_cosine, &calls, &options));
    /* A mismatch overwrites evaluations with -1, so the caller sees it in the result without a
       separate error path. */
    if (calls != out.evaluations) {
        out.evaluations = -1;
    }
    return out;
}

c_client_result c_client_minimize_cosine_with_defaults(double a, double b)
{
    int calls = 0;
    /* The counter is needed even though it is not read here, because counted_cosine writes through
       its context. */
    return c_client_from(golden_min_minimize(a, b, counted_cosine, &calls, 0));
}

c_client_result c_client_default_options(void)
{
    const golden_min_options options = golden_min_default_options();
    /* Zeroes the fields that carry no option, such as best_x and stop_code. */
    c_client_result out = {0};
    out.x = options.absolute_tolerance;
    out.lower = options.relative_tolerance;
    out.evaluations = options.max_evaluations;
    return out;
}

const char* c_client_ending_name(int how) { return golden_min_ending_name(how); }

void c_client_enumerator_names(const char* names[5])
{
    names[0] = golden_min_ending_name(GOLDEN_MIN_TOLERANCE_REACHED);
    names[1] = golden_min_ending_name(GOLDEN_MIN_RESOLUTION_LIMIT);
    names[2] = golden_min_ending_name(GOLDEN_MIN_EVALUATION_LIMIT);
    names[3] = golden_min_ending_name(GOLDEN_MIN_NOT_A_BRACKET);
    names[4] = golden_min_ending_name(GOLDEN_MIN_INVALID_OPTIONS);
}
