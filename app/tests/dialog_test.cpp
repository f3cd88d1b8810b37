#include "child_process.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct dialog_case {
    const char* name;
    std::string input;
    std::string expected_output;
    std::vector<std::string> environment;
};

void PrintTo(const dialog_case& c, std::ostream* os) { *os << c.name; }

class Dialog : public testing::TestWithParam<dialog_case> {};

TEST_P(Dialog, WritesPromptsAndResultLineAndExitsWithZero)
{
    const dialog_case& c = GetParam();
    const child_result run = run_child(GOLDEN_MIN_PATH, c.input, c.environment, 10s);
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, c.expected_output);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
}

const std::string prompts = "Input a=Input b=";
const std::string unread_bounds = prompts + "Minimum(nan,nan,cos(x))=nan\n";
const std::string typical = prompts + "Minimum(0,6.28,cos(x))=3.14159\n";

INSTANTIATE_TEST_SUITE_P(
    Table, Dialog,
    testing::Values(
        dialog_case{"typical", "0\n6.28\n", typical, {}},
        dialog_case{"both_on_one_line", "0 6.28\n", typical, {}},
        dialog_case{"crlf_line_ends", "0\r\n6.28\r\n", typical, {}},
        dialog_case{"no_line_end_at_all", "0 6.28", typical, {}},
        dialog_case{"letter_first", "x\n", unread_bounds, {}},
        dialog_case{"empty_input", "", unread_bounds, {}},
        dialog_case{
            "second_bound_unreadable", "1\nq\n", prompts + "Minimum(1,nan,cos(x))=nan\n", {}},
        dialog_case{"reversed_ends", "5 1\n", prompts + "Minimum(5,1,cos(x))=3\n", {}},
        dialog_case{"tie_goes_left", "-1 1\n", prompts + "Minimum(-1,1,cos(x))=-1\n", {}},
        dialog_case{"large_magnitude_ends_promptly",
                    "1e9 1000000010\n",
                    prompts + "Minimum(1e+09,1e+09,cos(x))=1e+09\n",
                    {}},
        dialog_case{"zero_to_largest_double",
                    "0 1.7976931348623157e308\n",
                    prompts + "Minimum(0,1.79769e+308,cos(x))=1.10759e+308\n",
                    {}},
        dialog_case{"width_overflows",
                    "-1.7976931348623157e308 1.7976931348623157e308\n",
                    prompts + "Minimum(-1.79769e+308,1.79769e+308,cos(x))=6.24742e+307\n",
                    {}},
        dialog_case{"sum_overflows",
                    "1.5e308 1.6e308\n",
                    prompts + "Minimum(1.5e+308,1.6e+308,cos(x))=1.54169e+308\n",
                    {}},
        dialog_case{"subnormal_ends",
                    "1e-310 2e-310\n",
                    prompts + "Minimum(1e-310,2e-310,cos(x))=1.5e-310\n",
                    {}},
        dialog_case{"german_locale_keeps_the_point",
                    "0.5 2.5\n",
                    prompts + "Minimum(0.5,2.5,cos(x))=2.5\n",
                    {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}}),
    [](const testing::TestParamInfo<dialog_case>& param_info) { return param_info.param.name; });

}  // namespace
