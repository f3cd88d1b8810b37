# SPDX-License-Identifier: MIT
# The Debian package python3-golden-min: the Python package golden_min, its compiled module
# with the library linked in statically (so it depends on no libgolden-min package), type
# stubs and py.typed, under /usr/lib/python3/dist-packages as Debian's Python policy has it,
# byte-compiled on installation by py3compile and cleaned by py3clean, as dh_python3 does, with
# the package's metadata beside it (golden_min-VERSION.dist-info/METADATA, as pyproject.toml
# and setup.py make it for a wheel, so that importlib.metadata and pip know the package).
# Sourced by make-debs.sh, which calls
#   python_package ROOT OUT
# after installing into ROOT (where a build that has the module installed it too: that copy,
# built against the shared library, is dropped) to make the package into OUT. It uses
# make-debs.sh's source_dir, work, version, arch and maintainer, and the Debian build flags it
# has exported.

python_package() {
    local root=$1 out=$2 name=python3-golden-min build dir site module metadata python_version depends
    rm -rf "$root/usr/lib/python3"
    build=$work/python-static
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DBUILD_SHARED_LIBS=OFF -DGOLDEN_MIN_PYTHON=ON -DPython_EXECUTABLE=/usr/bin/python3 \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    cmake --build "$build" -j 4 --target golden_min_python >/dev/null
    dir=$work/package/$name
    DESTDIR="$dir" cmake --install "$build" --component python >/dev/null
    site=usr/lib/python3/dist-packages
    module=$(cd "$dir" && ls "$site"/golden_min/_core.*.so)
    strip --remove-section=.comment --remove-section=.note --strip-unneeded "$dir/$module"
    chmod 0644 "$dir/$module"
    # The metadata from setuptools' own hook (PEP 517's prepare_metadata_for_build_wheel), in a
    # copy of the files it reads, so that nothing is written into the sources.
    mkdir -p "$work/python-metadata/source/python" "$work/python-metadata/out"
    cp "$source_dir"/{pyproject.toml,setup.py,MANIFEST.in,CMakeLists.txt} "$work/python-metadata/source/"
    cp -r "$source_dir/python/golden_min" "$work/python-metadata/source/python/"
    # Its version is CMakeLists.txt's, as the package's is.
    metadata=golden_min-$version.dist-info
    (cd "$work/python-metadata/source" && /usr/bin/python3 -c '
import sys
from setuptools import build_meta
build_meta.prepare_metadata_for_build_wheel(sys.argv[1])' "$work/python-metadata/out") \
        >"$work/python-metadata/log" 2>&1 || true
    if [ ! -f "$work/python-metadata/out/$metadata/METADATA" ]; then
        cat "$work/python-metadata/log" >&2
        echo "python-package.sh: setuptools made no $metadata" >&2
        return 1
    fi
    install -d -m 0755 "$dir/$site/$metadata"
    # METADATA alone, which importlib.metadata and pip read: its top_level.txt, a text file
    # outside /usr/share/doc to lintian, says only "golden_min".
    install -m 0644 "$work/python-metadata/out/$metadata/METADATA" "$dir/$site/$metadata/"

    mkdir -p "$dir/DEBIAN" "$dir/usr/share/doc/$name"
    install -m 0644 "$source_dir/packaging/copyright" "$dir/usr/share/doc/$name/copyright"
    sed "s/^golden-min (/$name (/; s/@MAINTAINER@/$maintainer/" "$source_dir/packaging/changelog" |
        gzip -9n >"$dir/usr/share/doc/$name/changelog.gz"

    # The module is built for this Python version (its file name says so): python3 of this
    # version, as dh_python3 states it; the C and C++ libraries from dpkg-shlibdeps.
    python_version=$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')
    mkdir -p "$work/python-source/debian"
    printf 'Source: golden-min\n\nPackage: %s\nArchitecture: any\n' "$name" \
        >"$work/python-source/debian/control"
    depends=$(cd "$work/python-source" && dpkg-shlibdeps -O "$dir/$module" 2>/dev/null |
        sed -n 's/^shlibs:Depends=//p')
    depends="python3 (<< ${python_version%.*}.$((${python_version#*.} + 1))), python3 (>= $python_version~), python3-numpy, $depends"

    cat >"$dir/DEBIAN/postinst" <<POSTINST
#!/bin/sh
set -e
if [ "\$1" = configure ] && command -v py3compile >/dev/null 2>&1; then
	py3compile -p $name
fi
POSTINST
    cat >"$dir/DEBIAN/prerm" <<PRERM
#!/bin/sh
set -e
if command -v py3clean >/dev/null 2>&1; then
	py3clean -p $name
fi
PRERM
    chmod 0755 "$dir/DEBIAN/postinst" "$dir/DEBIAN/prerm"
    {
        echo "Package: $name"
        echo "Source: golden-min"
        echo "Version: $version"
        echo "Architecture: $arch"
        echo "Maintainer: $maintainer"
        echo "Installed-Size: $(du -sk --exclude=DEBIAN "$dir" | cut -f1)"
        echo "Depends: $depends"
        echo "Suggests: python3-scipy, python3-distributed"
        echo "Section: python"
        echo "Priority: optional"
        echo "Description: minimum of a function of one variable on an interval (Python 3)"
        echo "golden_min finds a local minimum of any function of one variable on an interval, by golden-section search or by an interpolating method that needs far fewer evaluations where the function is smooth, with the same bits as its C++ library on every target. This package holds the Python 3 module: minimize_scalar with SciPy's result names and as a SciPy method, step-by-step and ask-and-tell searches, and many searches at once over NumPy arrays." |
            fold -s -w 78 | sed 's/ *$//; s/^/ /'
    } >"$dir/DEBIAN/control"
    (cd "$dir" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
        xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb --root-owner-group -Zxz --build "$dir" "$out/${name}_${version}_$arch.deb" >/dev/null
    echo "$out/${name}_${version}_$arch.deb"
}
