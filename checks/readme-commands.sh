#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command that README.md shows, in the order shown, in a fresh clone of this
# repository (so what it tests is the last commit, not the working tree, unless
# --working-tree is given), and fails on the first that fails:
#  - each line of a ```sh block (a line that ends in \ goes on on the next);
#  - each ```python block, with Debian's /usr/bin/python3 and the module that the test command
#    builds (PYTHONPATH=build/python): a block of ">>> " prompts is a session whose output
#    must be what the block shows (doctest), any other block a program that must run through;
#  - each ```text block whose first line starts with "$ ": the command after "$ ", whose
#    standard output must be the block's further lines, byte for byte.
# A ```text block without "$ " shows output only, and ```c and ```cpp blocks show code; any other
# block, or one whose kind is not named, fails the check, so that no command escapes it. Every
# link to a heading of README.md (#anchor, as GitHub makes them) must lead to one.
# Every command runs with bash in the clone's top folder, with standard input from /dev/null (CI
# has none), except the two that cannot run here as shown:
#  - The program waits on a terminal for two numbers. A text session with its prompts
#    ("Input a=0", "Input b=6.28": a prompt and what was typed after it) gets what was typed
#    from a pipe instead, and its output must be what the terminal showed, less the typed text
#    and its line ends. A sh command that ends by starting the program gets the numbers of the
#    first such session.
#  - A fuzzing run of more than a minute (the hour that README suggests) runs for 10 seconds.
#  - The mutation check (a quarter of an hour) runs one mutant, which its tests must kill.
# Usage: checks/readme-commands.sh [--working-tree]
#  --working-tree: the clone gets the working tree's changes to tracked files too (git diff
#  HEAD), to try README's commands before they are committed.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$(pwd)
with_working_tree=0
case ${1:-} in
'') ;;
--working-tree) with_working_tree=1 ;;
*) echo "usage: checks/readme-commands.sh [--working-tree]" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone --quiet "$repository" "$work/golden_min"
clone=$work/golden_min
if ((with_working_tree)); then
    git diff HEAD --binary >"$work/working-tree.diff"
    if [ -s "$work/working-tree.diff" ]; then
        git -C "$clone" apply "$work/working-tree.diff"
    fi
fi
readme=$clone/README.md

# Every link to a heading of README.md leads to one: GitHub's anchors, the heading in lower case
# with spaces as hyphens and other punctuation than hyphens and underscores dropped.
anchors=$(awk '/^```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ /, ""); print }' \
    "$readme" | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g')
missing=0
while IFS= read -r link; do
    if ! grep -qxF -- "$link" <<<"$anchors"; then
        echo "README.md links to #$link, which no heading makes" >&2
        missing=1
    fi
done < <(grep -o '](#[^)]*)' "$readme" | sed 's/^](#//; s/)$//' | sort -u)
((missing == 0)) || exit 1

prompt_pattern='^(Input [ab]=)(.+)$'

# What was typed in the first terminal session of the program, one number a line.
typed_in_session() {
    local in_session=0 line
    while IFS= read -r line; do
        if [[ $line == '$ ./build/app/golden_min' ]]; then
            in_session=1
        elif ((in_session)) && [[ $line == '```' ]]; then
            return 0
        elif ((in_session)) && [[ $line =~ $prompt_pattern ]]; then
            printf '%s\n' "${BASH_REMATCH[2]}"
        fi
    done <"$readme"
}
program_input=$(typed_in_session)
[ -n "$program_input" ] || { echo "README.md shows no session of the program" >&2; exit 1; }

count=0
log=$work/output.log

fail() {  # fail COMMAND: the first failure ends the check, with the command's output
    echo "README command failed: $1" >&2
    echo "--- its output (the last 60 lines):" >&2
    tail -n 60 "$log" >&2
    exit 1
}

as_run_here() {  # the command as it runs here: an hour of fuzzing becomes 10 seconds
    if [[ $1 =~ ^checks/fuzz\.sh\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] > 60)); then
        echo "checks/fuzz.sh 10"
    elif [ "$1" = checks/mutation.sh ]; then
        echo "checks/mutation.sh --only coinciding-never-mislead"
    else
        echo "$1"
    fi
}

run_shell_command() {  # run_shell_command COMMAND: a command of a sh block
    local command
    command=$(as_run_here "$1")
    count=$((count + 1))
    echo "[$count] $command"
    if [[ $command == *'./build/app/golden_min' ]]; then
        (cd "$clone" && printf '%s\n' "$program_input" | bash -o pipefail -c "$command") \
            >"$log" 2>&1 || fail "$command"
    else
        (cd "$clone" && bash -o pipefail -c "$command") </dev/null >"$log" 2>&1 || fail "$command"
    fi
}

# A python block, as Debian's Python runs it with the module of the build: a session of ">>> "
# prompts through doctest (its output compared), any other block as a program.
run_python_block() {  # run_python_block FILE LINE: the block in FILE, which began at LINE
    count=$((count + 1))
    echo "[$count] the python block at README.md line $2"
    if grep -q '^>>> ' "$1"; then
        (cd "$clone" && PYTHONPATH=build/python /usr/bin/python3 -c '
import doctest, sys
text = open(sys.argv[1]).read()
test = doctest.DocTestParser().get_doctest(text, {}, "README.md", "README.md", int(sys.argv[2]))
runner = doctest.DocTestRunner()
runner.run(test)
sys.exit(1 if runner.failures else 0)' "$1" "$2") </dev/null >"$log" 2>&1 ||
            fail "the python session at README.md line $2"
    else
        (cd "$clone" && PYTHONPATH=build/python /usr/bin/python3 "$1") </dev/null >"$log" 2>&1 ||
            fail "the python block at README.md line $2"
    fi
}

run_example() {  # run_example COMMAND EXPECTED_FILE INPUT_FILE: a "$ " example of a text block
    count=$((count + 1))
    echo "[$count] \$ $1"
    (cd "$clone" && bash -c "$1") <"$3" >"$work/actual" 2>"$log" || fail "$1"
    if ! diff -u "$2" "$work/actual" >>"$log"; then
        fail "$1 (its output differs from README's: below)"
    fi
}

fence=""
command=""
example=""
line_number=0
block_line=0
while IFS= read -r line; do
    line_number=$((line_number + 1))
    if [ -z "$fence" ]; then
        case $line in
        '```sh') fence=shell ;;
        '```python') fence=python ;;
        '```text') fence=text-start ;;
        '```c' | '```cpp') fence=code ;;
        '```'*)
            kind=${line#\`\`\`}
            kind=${kind:+\"$kind\"}
            echo "README.md line $line_number: a block marked ${kind:-with no kind}, which" \
                "this check does not know: sh and python blocks run, text blocks show output or" \
                "a \"\$ \" example, c and cpp blocks show code" >&2
            exit 1
            ;;
        esac
        block_line=$line_number
        : >"$work/block.py"
        continue
    fi
    if [ "$line" = '```' ]; then
        if [ -n "$example" ]; then
            run_example "$example" "$work/expected" "$work/input"
        fi
        if [ "$fence" = python ]; then
            run_python_block "$work/block.py" "$block_line"
        fi
        fence=""
        command=""
        example=""
        continue
    fi
    case $fence in
    python)
        printf '%s\n' "$line" >>"$work/block.py"
        ;;
    shell)
        if [[ $line == *\\ ]]; then
            command+="${line%\\} "
            continue
        fi
        command+=$line
        if [[ -n ${command// /} && $command != \#* ]]; then
            run_shell_command "$command"
        fi
        command=""
        ;;
    text-start)
        fence=text
        if [[ $line == '$ '* ]]; then
            example=${line#\$ }
            : >"$work/expected"
            : >"$work/input"
        fi
        ;;
    text)
        [ -n "$example" ] || continue
        if [[ $example == './build/app/golden_min' && $line =~ $prompt_pattern ]]; then
            # A prompt of the program's session and what was typed after it, on a terminal.
            printf '%s' "${BASH_REMATCH[1]}" >>"$work/expected"
            printf '%s\n' "${BASH_REMATCH[2]}" >>"$work/input"
        else
            printf '%s\n' "$line" >>"$work/expected"
        fi
        ;;
    esac
done <"$readme"

[ -z "$fence" ] || { echo "README.md ends inside a code block" >&2; exit 1; }
echo "README commands: all $count ran as shown"
