// SPDX-License-Identifier: MIT
// Feeds golden_min a few hundred malformed or random input texts. Whatever the input, each run
// must end promptly with status 0, nothing on standard error, and on standard output the two
// prompts followed by exactly one result line whose three fields are numbers as %lg writes them.
#if defined(__GNUC__) && !defined(__clang__)
// Built with the sanitizers, GCC 12 warns, wrongly, that libstdc++'s own regex compiler may use
// a std::function uninitialized; the warning is inside the standard library, not this test.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "child_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> classic_malformed_inputs()
{
    using namespace std::string_literals;
    return {
        "",
        "\n",
        "   \n\t\n",
        "-",
        "+",
        "- 1 2",
        "+-1 2",
        "1e",
        "1e+",
        "1e 2",
        "e5 1",
        ".",
        ". 1",
        "1..2 3",
        "1.2.3 4.5.6",
        "0x1p3 0x1.8p1",
        "0x 1",
        "0xg 1",
        "0x1p 2",
        "inf -inf",
        "infinity nan",
        "INF NAN",
        "nan(123) nan()",
        "-nan 1",
        "in 1",
        "na 1",
        std::string(5000, '9') + " 1",
        "0." + std::string(5000, '0') + "1 1",
        "1e" + std::string(3000, '9') + " 1e-" + std::string(3000, '9'),
        std::string(20000, '1'),
        "1\0002"s,
        "\0\0\0\0"s,
        "\xff\xfe 1 2",
        "\xc3\x28 \xa0\xa1",
        "\xe2\x82\xac 3",
        "1\r\n2\r\n",
        "1\r2\r",
        "0,5 2,5",
        "1;2",
        "1 2 3 4 5",
        "1e400 -1e400",
        "4.9e-325 1e-320",
        "  +0  -0  ",
        "\x1b[A\x1b[B",
    };
}

// Inputs of up to 48 bytes: fully random, or drawn from the characters numbers are made of.
std::vector<std::string> random_inputs(std::size_t count)
{
    const std::string number_characters = "0123456789+-.eExXpPinfaINFAN \t\n\r";
    std::uint64_t state = 0x5eed5eed5eedULL;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33U);
    };
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        const std::uint32_t length = next() % 49U;
        for (std::uint32_t j = 0; j < length; ++j) {
            text += i % 2 == 0 ? static_cast<char>(next() & 0xffU)
                               : number_characters[next() % number_characters.size()];
        }
        inputs.push_back(text);
    }
    return inputs;
}

// A %lg field: fixed or exponential notation with at most six significant digits, or an
// infinity or NaN, either with a sign.
const std::string field =
    R"(-?(?:inf|nan|[0-9](?:\.[0-9]{1,5})?e[+-][0-9]{2,3}|[0-9]{1,6}(?:\.[0-9]{1,5})?|0\.0{0,3}[0-9]{1,6}))";
const std::regex expected_output("Input a=Input b=Minimum\\(" + field + "," + field +
                                 R"(,cos\(x\)\)=)" + field + "\n");

std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text.substr(0, 80)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20U && byte < 0x7fU) {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            shown += escape;
        }
    }
    return shown + (text.size() > 80 ? "..." : "");
}

void expect_one_result_line(const std::string& input)
{
    const child_result run = run_child(GOLDEN_MIN_PATH, input, {}, 10s);
    EXPECT_FALSE(run.timed_out) << "input: " << printable(input);
    EXPECT_EQ(run.exit_status, 0) << "input: " << printable(input);
    EXPECT_EQ(run.err, "") << "input: " << printable(input);
    EXPECT_TRUE(std::regex_match(run.out, expected_output))
        << "input: " << printable(input) << "\noutput: " << printable(run.out);
}

TEST(MalformedInput, ClassicFormsGiveOneResultLine)
{
    for (const std::string& input : classic_malformed_inputs()) {
        expect_one_result_line(input);
    }
}

TEST(MalformedInput, RandomBytesGiveOneResultLine)
{
    for (const std::string& input : random_inputs(300)) {
        expect_one_result_line(input);
    }
}

}  // namespace
