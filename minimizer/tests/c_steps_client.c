/* SPDX-License-Identifier: MIT */
/* Calls golden_min_search, golden_min_ask_tell, golden_min_minimize_checked and
 * golden_min_minimize_many from C99. */
#include "c_steps_client.h"

#include "golden_min.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Drives the cosine and a sum of two sines through the stepping, ask and tell, checked, batch and
   global searches, and turns what happened into results, counts and yes-or-no answers. Objectives
   that count, log or stop keep their state in a context owned by the calling function, which sets
   it up before the search and reads it afterwards. Some functions run the same problem through
   several entry points, so that points and outcomes can be compared between them. */
static double cosine(double x, void* context)
{
    (void)context;
    return cos(x);
}

static golden_min_options options_of(double absolute_tolerance, int method)
{
    golden_min_options options = golden_min_default_options();
    options.absolute_tolerance = absolute_tolerance;
    /* The cast has no range check, so the search receives whatever number the caller gave. */
    options.method = (enum golden_min_method)method;
    return options;
}

c_client_result c_steps_search_cosine(double a, double b, double absolute_tolerance, int method,
                                      int* steps)
{
    const golden_min_options options = options_of(absolute_tolerance, method);
    golden_min_search search;
    golden_min_search_start(&search, a, b, cosine, 0, &options);
    *steps = 0;
    /* Only steps that return nonzero are counted: if three calls go on and the fourth returns 0,
       steps is 3. */
    while (golden_min_search_step(&search)) {
        ++*steps;
    }
    /* Replaces the count with -1 when stepping has stopped but the search does not report itself
       ended. */
    if (!golden_min_search_ended(&search)) {
        *steps = -1;
    }
    return c_client_from(golden_min_search_outcome(&search));
}

c_client_result c_steps_ask_tell_cosine(double a, double b, double absolute_tolerance, int method)
{
    const golden_min_options options = options_of(absolute_tolerance, method);
    golden_min_ask_tell search;
    golden_min_ask_tell_start(&search, a, b, &options);
    /* Each ask is answered by one tell before the next ask. The cosine is computed here, with no
       callback involved. */
    while (!golden_min_ask_tell_ended(&search)) {
        const double x = golden_min_ask(&search);
        golden_min_tell(&search, cos(x));
    }
    return c_client_from(golden_min_ask_tell_outcome(&search));
}

struct stopping {
    int calls;
    int stop_at;
    int code;
};

static int stopping_cosine(double x, void* context, double* value)
{
    struct stopping* s = (struct stopping*)context;
    /* The count is raised before the comparison, so calls are numbered from 1 and a stop_at of 0
       does not match the first. With stop_at 3, two calls deliver values and the third returns the
       code, leaving *value unwritten. */
    if (++s->calls == s->stop_at) {
        return s->code;
    }
    *value = cos(x);
    return 0;
}

c_client_result c_steps_checked_cosine(double a, double b, int stop_at)
{
    struct stopping s;
    s.calls = 0;
    s.stop_at = stop_at;
    s.code = 1;
    return c_client_from(golden_min_minimize_checked(a, b, stopping_cosine, &s, 0));
}

static golden_min_options options_from_settings(c_steps_settings settings)
{
    golden_min_options options = golden_min_default_options();
    options.absolute_tolerance = settings.absolute_tolerance;
    options.relative_tolerance = settings.relative_tolerance;
    options.max_evaluations = settings.max_evaluations;
    options.method = (enum golden_min_method)settings.method;
    return options;
}

c_client_result c_steps_checked_cosine_with(double a, double b, c_steps_settings settings,
                                            int stop_at, int code, int* calls)
{
    const golden_min_options options = options_from_settings(settings);
    struct stopping s;
    c_client_result out;
    s.calls = 0;
    s.stop_at = stop_at;
    s.code = code;
    /* The stopping call is included in s.calls: a search stopped at stop_at 3 leaves 3 there. */
    out = c_client_from(golden_min_minimize_checked(a, b, stopping_cosine, &s, &options));
    *calls = s.calls;
    return out;
}

static double counted_cosine(double x, void* context)
{
    ++*(int*)context;
    return cos(x);
}

static int never_stopping_cosine(double x, void* context, double* value)
{
    ++*(int*)context;
    *value = cos(x);
    return 0;
}

void c_steps_with_reserved(int method, int index, double value, c_client_result results[4],
                           int calls[4])
{
    /* All four searches below read this one options value, so a difference between their results
       does not come from their settings. */
    golden_min_options options = options_of(2e-8, method);
    golden_min_search search;
    golden_min_ask_tell asking;
    /* The words after the method: lipschitz and reliability (which golden section and the
     * interpolating method leave 0), then the reserved space. */
    if (index == 0) {
        options.lipschitz = value;
    } else if (index == 1) {
        options.reliability = value;
    } else {
        /* Index 2 lands in reserved[0], index 3 in reserved[1]. The caller must keep index within
           the array once 2 is taken off. */
        options.reserved[index - 2] = value;
    }

    calls[0] = 0;
    results[0] = c_client_from(golden_min_minimize(0.0, 6.28, counted_cosine, &calls[0], &options));

    calls[1] = 0;
    results[1] = c_client_from(
        golden_min_minimize_checked(0.0, 6.28, never_stopping_cosine, &calls[1], &options));

    calls[2] = 0;
    golden_min_search_start(&search, 0.0, 6.28, counted_cosine, &calls[2], &options);
    /* The body is empty because the step call in the condition does all the work; counted_cosine
       does the counting. */
    while (golden_min_search_step(&search)) {
    }
    results[2] = c_client_from(golden_min_search_outcome(&search));

    calls[3] = 0;
    golden_min_ask_tell_start(&asking, 0.0, 6.28, &options);
    while (!golden_min_ask_tell_ended(&asking)) {
        const double x = golden_min_ask(&asking);
        /* Counted by hand, since this form of search is given no objective that could count. */
        ++calls[3];
        golden_min_tell(&asking, cos(x));
    }
    results[3] = c_client_from(golden_min_ask_tell_outcome(&asking));
}

/* By its bits: a build with -ffast-math takes isnan to be false. */
static int is_nan(double x)
{
    uint64_t u;
    /* Copying the bytes reads the bits without breaking the aliasing rules, as a pointer cast
       would. */
    memcpy(&u, &x, sizeof u);
    /* A NaN has every exponent bit set and a nonzero fraction. Infinity has the same exponent but
       a zero fraction, so it is rejected here. The sign bit is masked out of both tests. */
    return (u & 0x7ff0000000000000u) == 0x7ff0000000000000u && (u & 0x000fffffffffffffu) != 0;
}

int c_steps_refuses_out_of_turn(void)
{
    golden_min_ask_tell search;
    int refused = 0;
    golden_min_ask_tell_start(&search, 0.0, 1.0, 0);
    /* Nothing has been asked yet, so this tell must return 0. The loop after it then runs an
       ordinary search to its end, which sets up the two checks that follow. */
    refused += golden_min_tell(&search, 1.0) == 0;
    while (!golden_min_ask_tell_ended(&search)) {
        const double x = golden_min_ask(&search);
        golden_min_tell(&search, fabs(x - 0.25));
    }
    refused += golden_min_tell(&search, 1.0) == 0;
    refused += is_nan(golden_min_ask(&search));
    /* Each check adds 1 when it holds: the early tell, the late tell, and the NaN from asking
       after the end. All three are required. */
    return refused == 3;
}

/* Context for the batch objective. The bounds arrays are borrowed from the caller, hold n entries
   each and must outlive the search; they let the objective check each point against its own
   problem. */
struct stopping_batch {
    int rounds, stop_at, code;
    size_t n;
    const double *lower, *upper;
};

/* The code the batch objective stops with where a point lies outside its problem's interval:
 * the index it came with was not that problem's. */
enum { wrong_problem = 999 };

static int stopping_cosines(const size_t* indices, const double* points, double* values,
                            size_t count, void* context)
{
    struct stopping_batch* s = (struct stopping_batch*)context;
    size_t i;
    if (++s->rounds == s->stop_at) {
        return s->code;
    }
    for (i = 0; i < count; ++i) {
        /* The slot i and the problem number can differ, so bounds are looked up by problem. The
           range test on it comes first, before either array is read. For ends 5 and 2, fmin and
           fmax give 2 and 5, so a point at 3 is accepted. */
        const size_t problem = indices[i];
        /* (Golden section searches reversed ends too.) */
        if (problem >= s->n || !(points[i] >= fmin(s->lower[problem], s->upper[problem]) &&
                                 points[i] <= fmax(s->lower[problem], s->upper[problem]))) {
            return wrong_problem;
        }
        values[i] = cos(points[i]);
    }
    return 0;
}

int c_steps_many_cosines(size_t n, const double* lower, const double* upper, size_t block_size,
                         c_steps_settings settings, int stop_at, int code, c_client_result* results,
                         int* rounds)
{
    const golden_min_options options = options_from_settings(settings);
    struct stopping_batch s;
    /* With n of 0 one element is still requested, because malloc(0) may return null and that would
       be taken for lack of memory. */
    golden_min_result* got = (golden_min_result*)malloc((n > 0 ? n : 1) * sizeof *got);
    int done;
    size_t i;
    if (got == NULL) {
        /* Returns before the search starts, so results and *rounds keep what the caller had in
           them. */
        return -1;
    }
    s.rounds = 0;
    s.stop_at = stop_at;
    s.code = code;
    s.n = n;
    s.lower = lower;
    s.upper = upper;
    done =
        golden_min_minimize_many(n, lower, upper, stopping_cosines, &s, got, &options, block_size);
    /* Testing done in the condition skips the copy when the search returned 0, so got is read only
       after success. It is freed either way. */
    for (i = 0; done && i < n; ++i) {
        results[i] = c_client_from(got[i]);
    }
    free(got);
    *rounds = s.rounds;
    return done;
}

int c_steps_many_without_memory(void)
{
    /* Blocks whose arrays cannot be had, and blocks whose arrays' sizes in bytes wrap around
     * (SIZE_MAX / 8 + 2 indices of 8 bytes wrap to 8 bytes). */
    const size_t blocks[2] = {SIZE_MAX / 2, SIZE_MAX / 8 + 2};
    struct stopping_batch s;
    golden_min_result result;
    /* This single double stands for both bounds arrays, although the problem count passed is huge.
       The test therefore depends on the refusal coming before any later element is read. */
    double end = 0.0;
    int all_refused = 1;
    int i;
    for (i = 0; i < 2; ++i) {
        s.rounds = 0;
        s.stop_at = 0;
        s.code = 0;
        s.n = 1;
        s.lower = &end;
        s.upper = &end;
        /* A marker that is not a possible count: if it is still there afterwards, evaluations was
           not written. */
        result.evaluations = -7;
        /* A failure on the first size short-circuits the second, so its search is not called. */
        all_refused = all_refused &&
                      golden_min_minimize_many(blocks[i], &end, &end, stopping_cosines, &s, &result,
                                               NULL, blocks[i]) == 0 &&
                      s.rounds == 0 && result.evaluations == -7;
    }
    return all_refused;
}

/* The product 10 * x is formed in double before the division, so at x = 3 the second term is
   sin(10). */
double c_sine_sum(double x) { return sin(x) + sin(10 * x / 3); }

static double counted_sine_sum(double x, void* context)
{
    ++*(int*)context;
    return c_sine_sum(x);
}

golden_min_result c_global_sine_sum(double lipschitz, double* gap)
{
    golden_min_options options = golden_min_default_options();
    int calls = 0;
    int again = 0;
    golden_min_result r;
    golden_min_result plain;
    options.method = GOLDEN_MIN_GLOBAL;
    options.lipschitz = lipschitz;
    r = golden_min_minimize_certified(2.7, 7.5, counted_sine_sum, &calls, &options, gap);
    plain = golden_min_minimize(2.7, 7.5, counted_sine_sum, &again, &options);
    /* The certified run must report as many evaluations as were counted, and the plain run must
       repeat that count. The x values are compared by their bytes, so even 0.0 and -0.0 would
       count as different. */
    if (calls != r.evaluations || again != calls || memcmp(&plain.x, &r.x, sizeof r.x) != 0 ||
        plain.certified != r.certified) {
        r.evaluations = -1;
    }
    return r;
}

/* The first 4096 points in call order, with count as the number of calls made, including those
   past the end of the array. */
typedef struct sine_sum_log { /* NOLINT(modernize-use-using): C */
    double points[4096];
    int count;
} sine_sum_log;

static double logged_sine_sum(double x, void* context)
{
    sine_sum_log* log = (sine_sum_log*)context;
    if (log->count < 4096) {
        log->points[log->count] = x;
    }
    ++log->count;
    return c_sine_sum(x);
}

static int same_result(golden_min_result r, golden_min_result expected)
{
    /* Here x must match bit for bit, while the counts, ending and certified flag are compared by
       value. */
    return memcmp(&r.x, &expected.x, sizeof r.x) == 0 && r.evaluations == expected.evaluations &&
           r.how == expected.how && r.certified == expected.certified;
}

int c_global_steps_as_minimize(double lipschitz)
{
    /* Static storage keeps these large arrays off the stack. They persist between calls, so each
       count is reset before use, and two calls must not overlap. */
    static sine_sum_log alone;
    static sine_sum_log stepped;
    static double room[GOLDEN_MIN_GLOBAL_ROOM];
    golden_min_options options = golden_min_default_options();
    golden_min_result expected;
    golden_min_ask_tell asking;
    golden_min_search search;
    int asked = 0;
    int ok = 1;
    options.method = GOLDEN_MIN_GLOBAL;
    options.lipschitz = lipschitz;
    alone.count = 0;
    expected = golden_min_minimize(2.7, 7.5, logged_sine_sum, &alone, &options);

    golden_min_ask_tell_start_with_room(&asking, 2.7, 7.5, &options, room);
    while (!golden_min_ask_tell_ended(&asking)) {
        const double x = golden_min_ask(&asking);
        /* The bound on asked is tested before the logged point is read. Once ok is 0 it stays 0,
           but the loop still tells every point so the search can reach its end. */
        ok = ok && asked < alone.count && memcmp(&x, &alone.points[asked], sizeof x) == 0;
        ++asked;
        golden_min_tell(&asking, c_sine_sum(x));
    }
    /* Equal totals are needed as well as equal points: a search that ended one point early would
       have matched everywhere in the loop. */
    ok = ok && asked == alone.count && same_result(golden_min_ask_tell_outcome(&asking), expected);

    stepped.count = 0;
    /* The same room serves again, which is possible because the asking search has finished and its
       outcome has been read. */
    golden_min_search_start_with_room(&search, 2.7, 7.5, logged_sine_sum, &stepped, &options, room);
    while (golden_min_search_step(&search)) {
    }
    /* The counts are compared first, so the byte comparison covers the same number of points in
       both logs. */
    ok = ok && stepped.count == alone.count &&
         memcmp(stepped.points, alone.points, sizeof(double) * (size_t)alone.count) == 0 &&
         same_result(golden_min_search_outcome(&search), expected);

    /* Reset so that any call made by the starts without room shows up as a nonzero count. */
    stepped.count = 0;
    golden_min_search_start(&search, 2.7, 7.5, logged_sine_sum, &stepped, &options);
    golden_min_ask_tell_start_with_room(&asking, 2.7, 7.5, &options, NULL);
    ok = ok && stepped.count == 0 &&
         golden_min_search_outcome(&search).how == GOLDEN_MIN_INVALID_OPTIONS &&
         golden_min_ask_tell_outcome(&asking).how == GOLDEN_MIN_INVALID_OPTIONS;
    return ok;
}
