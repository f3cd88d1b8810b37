#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The search refuses to compile where its arithmetic could not be bit-exact: with fast-math
# given to it directly (GCC and Clang), and with x87 arithmetic on 32-bit x86, which keeps
# intermediates wider than binary64. The same file compiles with neither.
set -euo pipefail
cd "$(dirname "$0")/.."
source=minimizer/golden_section_min.cpp

# The multilib compiler of this GCC's version needs the link that Debian's gcc-multilib adds.
multilib_include=$PWD/build-x86-32-include
mkdir -p "$multilib_include"
ln -sfn /usr/include/x86_64-linux-gnu/asm "$multilib_include/asm"

compile() { "$1" -std=c++17 -fsyntax-only -Iminimizer "${@:2}" "$source"; }

refuses() {  # refuses COMPILER MESSAGE FLAGS...: the compile must fail with MESSAGE
    local compiler=$1 message=$2 output
    shift 2
    if output=$(compile "$compiler" "$@" 2>&1); then
        echo "$compiler $*: compiled, but must be refused" >&2
        exit 1
    fi
    if ! grep -q "$message" <<<"$output"; then
        echo "$compiler $*: failed otherwise than by the guard:" >&2
        echo "$output" >&2
        exit 1
    fi
    echo "refused: $compiler $*"
}

compile g++ && compile clang++ && compile g++ -m32 -msse2 -mfpmath=sse -isystem "$multilib_include"
echo "compiles: g++, clang++, g++ -m32 -msse2 -mfpmath=sse"
refuses g++ "without fast-math" -ffast-math
refuses clang++ "without fast-math" -ffast-math
refuses g++ "rounded to double" -m32 -mfpmath=387 -isystem "$multilib_include"
