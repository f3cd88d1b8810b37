#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same bits on every target: builds the project and runs its tests with Clang on x86-64,
# for 32-bit x86 (GCC's multilib) and for 64-bit ARM (GCC's cross compiler, the tests under
# qemu-user), each once with default flags and once with the flags most likely to change
# floating-point results. GoogleTest is built from the sources that libgtest-dev installs.
set -euo pipefail
cd "$(dirname "$0")/.."
source checks/hostile-flags.sh
gtest_sources=/usr/src/googletest

# build_and_test NAME FLAGS [CMAKE ARGUMENTS...]: once with FLAGS only, once with FLAGS and the
# hostile ones.
build_and_test() {
    local name=$1 flags=$2
    shift 2
    local variant build all_flags
    for variant in default hostile; do
        build=build-$name-$variant
        all_flags=$flags
        [ "$variant" = hostile ] && all_flags="$flags $hostile_flags"
        [ "$variant" = hostile ] && [ "$name" != arm64 ] && all_flags="$all_flags $native_flags"
        echo "== $name, $variant flags:$all_flags"
        cmake -S . -B "$build" -DCMAKE_CXX_FLAGS="$all_flags" -DCMAKE_C_FLAGS="$all_flags" "$@"
        cmake --build "$build" -j 4
        ctest --test-dir "$build" --output-on-failure --no-tests=error -j 4
        checks/linked-libraries.sh "$build/app/golden_min" libc.so.6 libm.so.6
    done
}

build_and_test clang-x86-64 "" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

# Debian's gcc-multilib adds only the link /usr/include/asm, and conflicts with the ARM cross
# compiler; the same link in a folder of the build's own serves instead.
multilib_include=$PWD/build-x86-32-include
mkdir -p "$multilib_include"
ln -sfn /usr/include/x86_64-linux-gnu/asm "$multilib_include/asm"
build_and_test x86-32 "-m32 -isystem $multilib_include" -DGOLDEN_MIN_GTEST_SOURCE_DIR="$gtest_sources"

build_and_test arm64 "" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
    -DGOLDEN_MIN_GTEST_SOURCE_DIR="$gtest_sources"
