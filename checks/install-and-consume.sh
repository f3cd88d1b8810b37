#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library as others get it, static and shared: installs into a temporary prefix and builds
# three small consumers with the flags most likely to change floating-point results (one through
# find_package, one through pkg-config from a copy of the prefix moved elsewhere, one through
# add_subdirectory); checks the manual page; makes the Debian package, lists it and runs the
# program unpacked from it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-install
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source checks/hostile-flags.sh

consume() {  # consume NAME [CMAKE ARGUMENTS...]: builds and runs one consumer
    local name=$1
    shift
    echo "== consumer: $name ($kind library)"
    cmake -S "checks/consumers/$name" -B "$work/$kind/$name" \
        -DCMAKE_CXX_FLAGS="$hostile_flags $native_flags" "$@"
    cmake --build "$work/$kind/$name" -j 4
    "$work/$kind/$name/consumer"
}

# Each kind of library, static and shared, installed and consumed the three ways.
for kind in static shared; do
    shared=OFF
    [ "$kind" = shared ] && shared=ON
    prefix=$work/$kind/prefix
    cmake -S . -B "$build-$kind" -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=$shared
    cmake --build "$build-$kind" -j 4
    cmake --install "$build-$kind" --prefix "$prefix"
    echo "installed ($kind):"
    (cd "$prefix" && find . -type f -o -type l | sort)
    consume find_package -DCMAKE_PREFIX_PATH="$prefix"
    mv "$prefix" "$work/$kind/moved"
    echo "pkg-config, from a moved prefix: $(PKG_CONFIG_PATH="$work/$kind/moved/lib/pkgconfig" \
        pkg-config --cflags --libs golden_min)"
    # A moved shared library is found where the loader is told to look.
    LD_LIBRARY_PATH="$work/$kind/moved/lib" PKG_CONFIG_PATH="$work/$kind/moved/lib/pkgconfig" \
        consume pkg_config
    consume subproject -DGOLDEN_MIN_SOURCE_DIR="$PWD" -DBUILD_SHARED_LIBS=$shared
done
build=$build-static

echo "== manual page"
groff -man -ww -z "$work/static/moved/share/man/man1/golden_min.1"
echo "golden_min.1: no warnings"

echo "== Debian package"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/golden-min_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb -x "$deb" "$work/unpacked"
transcript=$(printf '0 6.28\n' | "$work/unpacked/usr/bin/golden_min")
echo "$transcript"
[ "$transcript" = "Input a=Input b=Minimum(0,6.28,cos(x))=3.14159" ]
