#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails if an ELF file records a needed library outside the list given.
# Usage: checks/linked-libraries.sh FILE ALLOWED_LIBRARY...
set -euo pipefail
file=$1
shift
needed=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "$file needs: $(echo $needed)"
for library in $needed; do
    allowed=no
    for candidate in "$@"; do
        [ "$library" = "$candidate" ] && allowed=yes
    done
    if [ "$allowed" = no ]; then
        echo "$file needs $library, beyond: $*" >&2
        exit 1
    fi
done
