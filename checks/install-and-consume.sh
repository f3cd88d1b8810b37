#!/usr/bin/env bash
# The library as others get it: installs into a temporary prefix and builds three small
# consumers with the flags most likely to change floating-point results (one through
# find_package, one through pkg-config from a copy of the prefix moved elsewhere, one through
# add_subdirectory); checks the manual page; makes the Debian package, lists it and runs the
# program unpacked from it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-install
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source checks/hostile-flags.sh

cmake -S . -B "$build" -DBUILD_TESTING=OFF
cmake --build "$build" -j 4
cmake --install "$build" --prefix "$work/prefix"
echo "installed:"
(cd "$work/prefix" && find . -type f -o -type l | sort)

consume() {  # consume NAME [CMAKE ARGUMENTS...]: builds and runs one consumer
    local name=$1
    shift
    echo "== consumer: $name"
    cmake -S "checks/consumers/$name" -B "$work/$name" -DCMAKE_CXX_FLAGS="$hostile_flags $native_flags" "$@"
    cmake --build "$work/$name" -j 4
    "$work/$name/consumer"
}
consume find_package -DCMAKE_PREFIX_PATH="$work/prefix"
mv "$work/prefix" "$work/moved"
echo "pkg-config, from a moved prefix: $(PKG_CONFIG_PATH="$work/moved/lib/pkgconfig" \
    pkg-config --cflags --libs golden_min)"
PKG_CONFIG_PATH="$work/moved/lib/pkgconfig" consume pkg_config
consume subproject -DGOLDEN_MIN_SOURCE_DIR="$PWD"

echo "== manual page"
groff -man -ww -z "$work/moved/share/man/man1/golden_min.1"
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
