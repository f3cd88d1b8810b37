// SPDX-License-Identifier: MIT
// Which objectives each form accepts, checked as this file compiles: golden_section_min and
// golden_min::minimize call the objective only during the call, so they take anything callable
// with a double that returns something convertible to double, temporaries included;
// golden_min::search holds its objective by reference and steps later, so it refuses a temporary
// callable, except one without captures, which converts to a plain function held by value.
// Then, at run time, that the accepted forms search as the plain function does.
#include "golden_section_min.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using golden_min::options;
using golden_min::search;

double cosine(double x) { return std::cos(x); }
double cosine_with_context(double x, void* /*context*/) { return std::cos(x); }

const auto no_captures = [](double x) { return std::cos(x); };
const double shift = 0.0;
const auto with_captures = [s = shift](double x) { return std::cos(x + s); };
using no_captures_type = std::remove_const_t<decltype(no_captures)>;
using with_captures_type = std::remove_const_t<decltype(with_captures)>;

struct mutable_call {  // callable only when not const
    double operator()(double x) { return std::cos(x); }
};
struct returns_int {
    int operator()(double x) const { return static_cast<int>(x); }
};
struct returns_nothing {
    void operator()(double /*x*/) const {}
};
struct takes_a_string {
    double operator()(const std::string& s) const { return static_cast<double>(s.size()); }
};

// golden_min::search: a plain function, a function with its context, any lvalue callable; a
// temporary only where it has no captures.
static_assert(std::is_constructible_v<search, double, double, objective_fn>);
static_assert(std::is_constructible_v<search, double, double, objective_fn, const options&>);
static_assert(std::is_constructible_v<search, double, double, double (*)(double, void*), void*>);
static_assert(std::is_constructible_v<search, double, double, no_captures_type&>);
static_assert(std::is_constructible_v<search, double, double, no_captures_type>);
static_assert(std::is_constructible_v<search, double, double, with_captures_type&>);
static_assert(std::is_constructible_v<search, double, double, const with_captures_type&>);
static_assert(!std::is_constructible_v<search, double, double, with_captures_type>);
static_assert(!std::is_constructible_v<search, double, double, with_captures_type&&>);
static_assert(!std::is_constructible_v<search, double, double, const with_captures_type>);
static_assert(!std::is_constructible_v<search, double, double, const with_captures_type&&>);
static_assert(!std::is_constructible_v<search, double, double, with_captures_type, const options&>);
static_assert(std::is_constructible_v<search, double, double, mutable_call&>);
static_assert(!std::is_constructible_v<search, double, double, const mutable_call&>);
static_assert(!std::is_constructible_v<search, double, double, mutable_call>);
static_assert(std::is_constructible_v<search, double, double, returns_int&>);
static_assert(!std::is_constructible_v<search, double, double, returns_nothing&>);
static_assert(!std::is_constructible_v<search, double, double, takes_a_string&>);
static_assert(!std::is_constructible_v<search, double, double, int>);

// golden_section_min and golden_min::minimize: temporaries too.
template <class Objective, class = void> struct takes_golden_section_min : std::false_type {
};
template <class Objective>
struct takes_golden_section_min<
    Objective, std::void_t<decltype(golden_section_min(0.0, 1.0, std::declval<Objective>()))>>
    : std::true_type {
};

template <class Objective, class = void> struct takes_minimize : std::false_type {
};
template <class Objective>
struct takes_minimize<
    Objective, std::void_t<decltype(golden_min::minimize(0.0, 1.0, std::declval<Objective>()))>>
    : std::true_type {
};

template <class Objective>
constexpr bool taken_by_both =
    takes_golden_section_min<Objective>::value&& takes_minimize<Objective>::value;
template <class Objective>
constexpr bool refused_by_both =
    !takes_golden_section_min<Objective>::value && !takes_minimize<Objective>::value;

static_assert(taken_by_both<objective_fn>);
static_assert(taken_by_both<no_captures_type>);
static_assert(taken_by_both<no_captures_type&>);
static_assert(taken_by_both<with_captures_type>);
static_assert(taken_by_both<with_captures_type&>);
static_assert(taken_by_both<const with_captures_type&>);
static_assert(taken_by_both<mutable_call>);
static_assert(taken_by_both<mutable_call&>);
static_assert(refused_by_both<const mutable_call&>);
static_assert(taken_by_both<returns_int>);
static_assert(refused_by_both<returns_nothing>);
static_assert(refused_by_both<takes_a_string>);
static_assert(refused_by_both<int>);

// The accepted forms, run: each finds the bits golden_section_min finds for the plain function.
TEST(AcceptedCallables, SearchAsThePlainFunctionDoes)
{
    const double expected = golden_section_min(0.0, 6.28, cosine);
    const auto stepped = [](search&& s) {
        while (s.step()) {
        }
        return s.outcome().x;
    };
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, cosine))), bits_of(expected));
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, cosine_with_context, nullptr))), bits_of(expected));
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, no_captures))), bits_of(expected));
    // A temporary without captures: converted to a plain function, held by value.
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, [](double x) { return std::cos(x); }))),
              bits_of(expected));
    auto captures = with_captures;
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, captures))), bits_of(expected));
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, with_captures))), bits_of(expected));
    mutable_call object;
    EXPECT_EQ(bits_of(stepped(search(0.0, 6.28, object))), bits_of(expected));

    EXPECT_EQ(bits_of(golden_section_min(0.0, 6.28, mutable_call{})), bits_of(expected));
    EXPECT_EQ(bits_of(golden_min::minimize(0.0, 6.28, mutable_call{}).x), bits_of(expected));
    EXPECT_EQ(
        bits_of(
            golden_min::minimize(0.0, 6.28, [s = shift](double x) { return std::cos(x + s); }).x),
        bits_of(expected));
}

}  // namespace
