#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds as a packager or a user may: with Debian's hardening flags (dpkg-buildflags) and
# warnings as errors, under C++20 given with -DCMAKE_CXX_STANDARD (which must stand: 17 is the
# least, not a cap); runs every test of that build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-debian-flags
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS, but not CPPFLAGS (-D_FORTIFY_SOURCE=2, whose checked
# functions warn where a result is ignored).
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
echo "CXXFLAGS=$CXXFLAGS CPPFLAGS=$CPPFLAGS LDFLAGS=$LDFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DGOLDEN_MIN_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_STANDARD=20
cmake --build "$build" -j 4
grep -q -- '-std=c++20' "$build/compile_commands.json" || {
    echo "-DCMAKE_CXX_STANDARD=20 did not reach the compiler" >&2
    exit 1
}
if grep -q -- '-std=c++17' "$build/compile_commands.json"; then
    echo "a target still compiles as C++17 under -DCMAKE_CXX_STANDARD=20" >&2
    exit 1
fi
ctest --test-dir "$build" --output-on-failure --no-tests=error -j 4
