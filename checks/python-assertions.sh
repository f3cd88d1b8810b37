#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Python module with libstdc++'s assertions (every std::vector index checked, among
# others) and runs the Python tests against it: where Python code can make the module reach
# past the end of a container, the test aborts there instead of passing by luck.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-py-assert
cmake -S . -B "$build" -DBUILD_TESTING=ON -DGOLDEN_MIN_PYTHON=ON \
    -DCMAKE_CXX_FLAGS="${CXXFLAGS:-} -D_GLIBCXX_ASSERTIONS"
# The module, and the program whose output the tests compare with.
cmake --build "$build" -j 2 --target golden_min_python golden_min_example_reference_results
ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^python\.pytest$'
