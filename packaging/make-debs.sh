#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian packages into DIR, split as Debian splits a library:
#   golden-min         the program and its manual page
#   libgolden-min2     the shared library libgolden_min.so.2, with its symbols file
#   libgolden-min-dev  headers, static library, the .so link, CMake package, pkg-config module,
#                      the library's manual pages, README.md and the examples
# Built for /usr and the multiarch library folder with Debian's hardening flags
# (dpkg-buildflags), stripped, manual pages and larger documents compressed, with copyright and
# changelog files and the dependencies from dpkg-shlibdeps; the pkg-config module names /usr
# itself and the program has no rpath (GOLDEN_MIN_RELOCATABLE=OFF). The symbols file
# (packaging/libgolden-min2.symbols) is checked against the built library with
# dpkg-gensymbols: a symbol gained or lost fails. Needs only Debian's packages: cmake, g++,
# dpkg-dev, and for the Python package pybind11-dev, python3-pybind11, python3-dev,
# python3-numpy and python3-setuptools (its metadata).
# Usage: packaging/make-debs.sh DIR
# Settings, from the environment:
#   GOLDEN_MIN_PACKAGE_MAINTAINER  "Name <address>" for the Maintainer field and the changelog.
#       Without it: DEBFULLNAME (or NAME) and DEBEMAIL, as Debian's tools take them (DEBEMAIL
#       may hold "Name <address>" itself); then git's user.name and user.email. Without any of
#       them nothing is made: there is no maintainer to name, and none is made up.
#   GOLDEN_MIN_PACKAGE_HOMEPAGE    the Homepage field. Without it: the web address of the git
#       repository where the origin remote is one on https (".git" dropped); otherwise none
#       (the project has no web site of its own). Lintian asks for a Homepage only of source
#       packages (no-homepage-field), so a binary package without one needs no override.
#   GOLDEN_MIN_PACKAGE_VCS         where the sources are kept, a git URL. Without it: the origin
#       remote's URL where that is a network URL (credentials dropped); otherwise none. Binary
#       packages have no Vcs-* fields (those belong to a source package, and lintian calls them
#       unknown here), so it goes into the copyright file's Source field.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
source_dir=$PWD

# The maintainer: given, Debian's variables, or git's user; never a made-up one.
maintainer_from_environment() {
    local name=${DEBFULLNAME:-${NAME:-}} email=${DEBEMAIL:-}
    if [[ "$email" == *'<'*'>'* ]]; then
        echo "$email"
    elif [ -n "$name" ] && [ -n "$email" ]; then
        echo "$name <$email>"
    else
        name=$(git -C "$source_dir" config user.name 2>/dev/null || true)
        email=$(git -C "$source_dir" config user.email 2>/dev/null || true)
        [ -n "$name" ] && [ -n "$email" ] && echo "$name <$email>"
    fi
    return 0
}
maintainer=${GOLDEN_MIN_PACKAGE_MAINTAINER:-$(maintainer_from_environment)}
if [ -z "$maintainer" ]; then
    echo "$0: no maintainer known: set GOLDEN_MIN_PACKAGE_MAINTAINER=\"Name <address>\"," \
        "DEBFULLNAME and DEBEMAIL, or git's user.name and user.email" >&2
    exit 1
fi

# The repository: the origin remote, where it is on the network (not a folder of this machine),
# without any user name or password in it.
origin=$(git -C "$source_dir" remote get-url origin 2>/dev/null || true)
origin=$(echo "$origin" | sed -n 's#^\(https\?\|git\|ssh\)://\([^/@]*@\)\?#\1://#p')
vcs=${GOLDEN_MIN_PACKAGE_VCS:-$origin}
homepage=${GOLDEN_MIN_PACKAGE_HOMEPAGE:-}
if [ -z "$homepage" ] && [[ "$origin" == https://* ]]; then
    homepage=${origin%.git}
fi
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt | head -n 1)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's flags, with all the hardening (bindnow too). CMake reads CFLAGS, CXXFLAGS and
# LDFLAGS, not CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"

configure_and_build() {  # configure_and_build NAME SHARED
    cmake -S "$source_dir" -B "$work/$1" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" \
        -DGOLDEN_MIN_RELOCATABLE=OFF -DBUILD_SHARED_LIBS="$2" >/dev/null
    cmake --build "$work/$1" -j 4 >/dev/null
}
configure_and_build shared ON
configure_and_build static OFF
DESTDIR="$work/root" cmake --install "$work/shared" >/dev/null
install -m 0644 "$work/static/minimizer/libgolden_min.a" "$work/root/$libdir/"
source packaging/python-package.sh && python_package "$work/root" "$out"  # python3-golden-min

# package_dir NAME: a fresh tree for one package
package_dir() { echo "$work/package/$1"; }

# move NAME PATH...: moves installed paths into the package NAME, keeping their folders
move() {
    local name=$1 path
    shift
    for path in "$@"; do
        mkdir -p "$(package_dir "$name")/$(dirname "$path")"
        mv "$work/root/$path" "$(package_dir "$name")/$path"
    done
}
shared_object=$(cd "$work/root" && ls "$libdir"/libgolden_min.so.2.*)
move golden-min usr/bin/golden_min usr/share/man/man1/golden_min.1
move libgolden-min2 "$libdir/libgolden_min.so.2" "$shared_object"
move libgolden-min-dev usr/include/golden_min "$libdir/libgolden_min.so" "$libdir/libgolden_min.a" \
    "$libdir/cmake/golden_min" "$libdir/pkgconfig/golden_min.pc" usr/share/man/man3
leftover=$(cd "$work/root" && find . -type f -o -type l)
[ -z "$leftover" ] || { echo "installed but in no package: $leftover" >&2; exit 1; }

# Stripped as dh_strip strips; the manual page compressed as dh_installman does.
strip --remove-section=.comment --remove-section=.note --strip-unneeded \
    "$(package_dir golden-min)/usr/bin/golden_min" "$(package_dir libgolden-min2)/$shared_object"
strip --strip-debug --remove-section=.comment --remove-section=.note \
    --enable-deterministic-archives "$(package_dir libgolden-min-dev)/$libdir/libgolden_min.a"
chmod 0644 "$(package_dir libgolden-min2)/$shared_object"
gzip -9n "$(package_dir golden-min)/usr/share/man/man1/golden_min.1"
# The library's page compressed; its other names, .so pages as installed, become symbolic links
# to it, as dh_installman makes them (Debian's policy prefers links).
man3=$(package_dir libgolden-min-dev)/usr/share/man/man3
gzip -9n "$man3/golden_section_min.3"
for page in "$man3"/*.3; do
    [ "$(cat "$page")" = ".so man3/golden_section_min.3" ] || {
        echo "unexpected manual page $page" >&2
        exit 1
    }
    rm "$page"
    ln -s golden_section_min.3.gz "$page.gz"
done

# The README and the examples for the developer; documents over 4 KiB compressed, as Debian's
# policy asks (the Dask example among the examples). Their CMakeLists.txt builds them inside this
# project only, so it stays out, as do the examples' own tests (examples/tests/).
dev_doc=$(package_dir libgolden-min-dev)/usr/share/doc/libgolden-min-dev
mkdir -p "$dev_doc/examples"
install -m 0644 README.md "$dev_doc/README.md"
for example in examples/*; do
    [ -f "$example" ] && [ "$(basename "$example")" != CMakeLists.txt ] || continue
    if [ -x "$example" ]; then mode=0755; else mode=0644; fi
    install -m "$mode" "$example" "$dev_doc/examples/"
done
find "$dev_doc" -type f -size +4k -exec gzip -9n {} +
# A compressed script is no longer one to run (lintian: executable-not-elf-or-script).
find "$dev_doc" -type f -name '*.gz' -exec chmod 0644 {} +

# The dependencies, from dpkg-shlibdeps, which reads a source package's debian/ folder: the
# program's on the library are those the library's shlibs file states.
mkdir -p "$work/source/debian"
printf 'Source: golden-min\n\nPackage: golden-min\nArchitecture: any\n' >"$work/source/debian/control"
echo "libgolden_min 2 libgolden-min2 (>= $version)" >"$work/source/debian/shlibs.local"
depends_of() {  # depends_of FILE...: the Depends that dpkg-shlibdeps works out
    (cd "$work/source" && dpkg-shlibdeps -O -l"$(package_dir libgolden-min2)/$libdir" "$@" 2>/dev/null) |
        sed -n 's/^shlibs:Depends=//p'
}
program_depends=$(depends_of "$(package_dir golden-min)/usr/bin/golden_min")
library_depends=$(depends_of "$(package_dir libgolden-min2)/$shared_object")

sed_escaped() { printf '%s' "$1" | sed 's/[\\/&|]/\\&/g'; }  # sed_escaped TEXT: for a sed replacement

# control NAME SECTION MULTI_ARCH DEPENDS SUMMARY DESCRIPTION: DEBIAN/ of one package, with its
# copyright and changelog
control() {
    local name=$1 section=$2 multi_arch=$3 depends=$4 summary=$5 description=$6 dir
    dir=$(package_dir "$name")
    mkdir -p "$dir/DEBIAN" "$dir/usr/share/doc/$name"
    if [ -n "$vcs" ]; then
        sed "/^Upstream-Name:/a Source: $(sed_escaped "$vcs")" packaging/copyright
    else
        cat packaging/copyright
    fi >"$dir/usr/share/doc/$name/copyright"
    chmod 0644 "$dir/usr/share/doc/$name/copyright"
    sed "s/^golden-min (/$name (/; s/@MAINTAINER@/$(sed_escaped "$maintainer")/" packaging/changelog |
        gzip -9n >"$dir/usr/share/doc/$name/changelog.gz"
    {
        echo "Package: $name"
        echo "Version: $version"
        echo "Architecture: $arch"
        [ -n "$multi_arch" ] && echo "Multi-Arch: $multi_arch"
        echo "Maintainer: $maintainer"
        echo "Installed-Size: $(du -sk --exclude=DEBIAN "$dir" | cut -f1)"
        [ -n "$depends" ] && echo "Depends: $depends"
        echo "Section: $section"
        echo "Priority: optional"
        [ -n "$homepage" ] && echo "Homepage: $homepage"
        echo "Description: $summary"
        echo "$description" | fold -s -w 78 | sed 's/ *$//; s/^/ /'
    } >"$dir/DEBIAN/control"
    (cd "$dir" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
        xargs -0 md5sum >DEBIAN/md5sums)
}
summary="minimum of a function of one variable on an interval"
control golden-min math "" "$program_depends" "$summary (program)" \
    "golden_min asks for the two ends of an interval and prints where the cosine takes its least value there, found by golden-section search."
control libgolden-min2 libs same "$library_depends" "$summary (library)" \
    "libgolden_min finds a local minimum of any function of one variable on an interval, by golden-section search or by an interpolating method that needs far fewer evaluations where the function is smooth, with the same bits on every target. This package holds the shared library."
control libgolden-min-dev libdevel same "libgolden-min2 (= $version)" "$summary (development files)" \
    "libgolden_min finds a local minimum of any function of one variable on an interval, by golden-section search or by an interpolating method that needs far fewer evaluations where the function is smooth, with the same bits on every target. This package holds the C++ and C headers, the static library, a CMake package, a pkg-config module, the manual pages of the library and its examples."

# The shared library's own: how others depend on it, and ldconfig after it is installed.
echo "libgolden_min 2 libgolden-min2 (>= $version)" >"$(package_dir libgolden-min2)/DEBIAN/shlibs"
echo "activate-noawait ldconfig" >"$(package_dir libgolden-min2)/DEBIAN/triggers"
# Its symbols file, with the version that brought each symbol: dpkg-gensymbols compares the
# library's exports with packaging/libgolden-min2.symbols and fails on any difference (-c4).
cp packaging/libgolden-min2.symbols "$work/source/debian/libgolden-min2.symbols"
printf '\nPackage: libgolden-min2\nArchitecture: any\n' >>"$work/source/debian/control"
(cd "$work/source" && dpkg-gensymbols -c4 -plibgolden-min2 -v"$version" \
    -P"$(package_dir libgolden-min2)" -O"$(package_dir libgolden-min2)/DEBIAN/symbols")
chmod 0644 "$(package_dir libgolden-min2)/DEBIAN/"{shlibs,triggers,symbols}

for name in golden-min libgolden-min2 libgolden-min-dev; do
    dpkg-deb --root-owner-group -Zxz --build "$(package_dir "$name")" \
        "$out/${name}_${version}_$arch.deb" >/dev/null
    echo "$out/${name}_${version}_$arch.deb"
done
