// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct dialog_case {
    const char* name;
    std::string input;
    std::string expected_output;
};

void PrintTo(const dialog_case& c, std::ostream* os) { *os << c.name; }

class Dialog : public testing::TestWithParam<dialog_case> {};

TEST_P(Dialog, WritesPromptsAndResultLineAndExitsWithZero)
{
    const dialog_case& c = GetParam();
    const child_result run = run_child(GOLDEN_MIN_PATH, c.input, {}, 10s);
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
        dialog_case{"typical", "0\n6.28\n", typical},
        dialog_case{"both_on_one_line", "0 6.28\n", typical},
        dialog_case{"crlf_line_ends", "0\r\n6.28\r\n", typical},
        dialog_case{"no_line_end_at_all", "0 6.28", typical},
        dialog_case{"letter_first", "x\n", unread_bounds},
        dialog_case{"empty_input", "", unread_bounds},
        dialog_case{"second_bound_unreadable", "1\nq\n", prompts + "Minimum(1,nan,cos(x))=nan\n"},
        dialog_case{"reversed_ends", "5 1\n", prompts + "Minimum(5,1,cos(x))=3\n"},
        dialog_case{"tie_goes_left", "-1 1\n", prompts + "Minimum(-1,1,cos(x))=-1\n"},
        dialog_case{"large_magnitude_ends_promptly", "1e9 1000000010\n",
                    prompts + "Minimum(1e+09,1e+09,cos(x))=1e+09\n"},
        dialog_case{"zero_to_largest_double", "0 1.7976931348623157e308\n",
                    prompts + "Minimum(0,1.79769e+308,cos(x))=1.10759e+308\n"},
        dialog_case{"width_overflows", "-1.7976931348623157e308 1.7976931348623157e308\n",
                    prompts + "Minimum(-1.79769e+308,1.79769e+308,cos(x))=6.24742e+307\n"},
        dialog_case{"sum_overflows", "1.5e308 1.6e308\n",
                    prompts + "Minimum(1.5e+308,1.6e+308,cos(x))=1.54169e+308\n"},
        dialog_case{"subnormal_ends", "1e-310 2e-310\n",
                    prompts + "Minimum(1e-310,2e-310,cos(x))=1.5e-310\n"},
        // A NaN result is "nan" on every processor; the bounds print as read.
        dialog_case{"infinite_ends_of_both_signs", "-inf inf\n",
                    prompts + "Minimum(-inf,inf,cos(x))=nan\n"},
        dialog_case{"infinite_lower_end", "-inf 0\n", prompts + "Minimum(-inf,0,cos(x))=nan\n"},
        dialog_case{"infinite_upper_end", "0 inf\n", prompts + "Minimum(0,inf,cos(x))=inf\n"},
        dialog_case{"negative_nan_read", "-nan 1\n", prompts + "Minimum(-nan,1,cos(x))=nan\n"}),
    [](const testing::TestParamInfo<dialog_case>& param_info) { return param_info.param.name; });

// With standard output a pipe the C library buffers it in full: each prompt must still be
// flushed before the program waits on a standard input that stays open with nothing to read.
TEST(Dialog, EachPromptReachesAPipeBeforeTheProgramWaits)
{
    const child_result run =
        run_dialog(GOLDEN_MIN_PATH, {{"Input a=", "0\n"}, {"Input b=", "6.28\n"}}, {}, 10s);
    EXPECT_FALSE(run.timed_out) << "output so far: " << run.out;
    EXPECT_EQ(run.out, typical);
    EXPECT_EQ(run.exit_status, 0);
}

// A read that fails after some digits (here standard input does not wait, and nothing more
// has come yet) fails the program: those digits may be the start of a longer number, and none
// of it may become a bound.
TEST(Dialog, AReadThatFailsInsideANumberEndsTheProgram)
{
    const child_result run =
        run_dialog_without_waiting(GOLDEN_MIN_PATH, "12", {{"Input b=", "345 7\n"}}, 10s);
    EXPECT_FALSE(run.timed_out) << "output so far: " << run.out;
    EXPECT_EQ(run.out, "Input a=");
    EXPECT_EQ(run.err, "golden_min: read error: Resource temporarily unavailable\n");
    EXPECT_EQ(run.exit_status, 1);
}

// A German locale compiled into a temporary folder of the test's own, removed afterwards.
class GermanLocale : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "golden_min_locale_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            GTEST_SKIP() << "no temporary folder";
        }
        folder_ = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder_ + "/de_DE.UTF-8' >/dev/null 2>&1";
        // Warnings make localedef exit 1 with a usable locale, so its status says little: what
        // counts is whether the locale works. -1 means no shell could run it at all.
        if (std::system(command.c_str()) == -1 || !writes_decimal_comma()) {
            GTEST_SKIP() << "no German locale could be made with localedef";
        }
    }

    void TearDown() override
    {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    [[nodiscard]] std::vector<std::string> environment() const
    {
        return {"LOCPATH=" + folder_, "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"};
    }

private:
    // Only a locale that really writes a decimal comma makes the test mean anything.
    [[nodiscard]] bool writes_decimal_comma() const
    {
        setenv("LOCPATH", folder_.c_str(), 1);
        std::array<char, 16> text{};
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
            std::snprintf(text.data(), text.size(), "%g", 0.5);
        }
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        return std::string(text.data()) == "0,5";
    }

    std::string folder_;
};

TEST_F(GermanLocale, KeepsTheDecimalPoint)
{
    const child_result points = run_child(GOLDEN_MIN_PATH, "0.5 2.5\n", environment(), 10s);
    EXPECT_EQ(points.out, prompts + "Minimum(0.5,2.5,cos(x))=2.5\n");
    const child_result commas = run_child(GOLDEN_MIN_PATH, "0,5 2,5\n", environment(), 10s);
    EXPECT_EQ(commas.out, prompts + "Minimum(0,nan,cos(x))=nan\n");
}

}  // namespace
