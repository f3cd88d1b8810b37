#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (leak checks
# included) and runs every test there; the first report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
# Not with -Werror: GCC 12 warns falsely (maybe-uninitialized) inside <regex> under ASan.
cmake -S . -B "$build" -DGOLDEN_MIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLDEN_MIN_WARNINGS_AS_ERRORS=OFF
cmake --build "$build" -j 4
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure --no-tests=error
