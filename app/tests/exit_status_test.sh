#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's exit status and standard error where its output or input fails: a message
# "golden_min: write error: ..." or "golden_min: read error: ..." and status 1; where there is
# simply no number to read, nan, no message and status 0.
# Usage: exit_status_test.sh PROGRAM (GOLDEN_MIN_NO_MEMORY_LIMIT=1 skips the out-of-memory case,
# which a sanitizer or an emulator cannot run under a small limit of virtual memory)
set -uo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# check NAME STATUS MESSAGE COMMAND: runs COMMAND with bash, the program in $program, and its
# standard error to a pipe; the status must be STATUS and standard error exactly MESSAGE.
check() {
    local name=$1 want_status=$2 want_message=$3 command=$4 message status
    message=$(program=$program scratch=$scratch bash -c "$command" 2>&1)
    status=$?
    if [ "$status" -ne "$want_status" ] || [ "$message" != "$want_message" ]; then
        echo "FAIL $name: status $status (want $want_status), standard error '$message' (want '$want_message')"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

check full_device 1 "golden_min: write error: No space left on device" \
    'echo 0 6.28 | "$program" >/dev/full'
check standard_output_closed 1 "golden_min: write error: Bad file descriptor" \
    'echo 0 6.28 | "$program" >&-'
check reader_gone 1 "golden_min: write error: Broken pipe" \
    'trap "" PIPE; echo 0 6.28 | "$program" | true; exit "${PIPESTATUS[1]}"'
check file_size_limit 1 "golden_min: write error: File too large" \
    'ulimit -f 0; trap "" XFSZ; echo 0 6.28 | "$program" >"$scratch/out"'
check standard_input_closed 1 "golden_min: read error: Bad file descriptor" \
    '"$program" <&- >/dev/null'
check standard_input_a_folder 1 "golden_min: read error: Is a directory" \
    '"$program" <"$scratch" >/dev/null'
check no_number 0 "" \
    'test "$(echo x | "$program")" = "Input a=Input b=Minimum(nan,nan,cos(x))=nan"'
check end_of_input 0 "" \
    'test "$("$program" </dev/null)" = "Input a=Input b=Minimum(nan,nan,cos(x))=nan"'

# A number of 9,000,002 characters, with too little memory to read it: the read fails, and no
# part of it becomes the next bound. With memory enough it is 0.
{ printf '0.'; head -c 9000000 /dev/zero | tr '\0' 0; printf ' 3 6.28\n'; } >"$scratch/long"
check long_number 0 "" \
    'test "$("$program" <"$scratch/long")" = "Input a=Input b=Minimum(0,3,cos(x))=3"'
if [ -z "${GOLDEN_MIN_NO_MEMORY_LIMIT:-}" ]; then
    check long_number_out_of_memory 1 "golden_min: read error: Cannot allocate memory" \
        'ulimit -v 12000; "$program" <"$scratch/long" >/dev/null'
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
