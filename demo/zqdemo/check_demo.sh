#!/bin/sh
# Runs the demo twice in a fresh data root and checks what it reports: the run count goes
# up, and the child it starts received its command line and show command.
set -eu
demo="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ZQ_ROOT="$dir/root" ZQ_PLATFORM_INI="$dir/platform.ini"
mkdir -p "$ZQ_ROOT"

fail() { echo "check_demo: $*" >&2; echo "--- output:" >&2; cat "$dir/out" >&2; exit 1; }

"$demo" > "$dir/out" || fail "first run failed"
"$demo" > "$dir/out" || fail "second run failed"
grep -qx "Platform Demo" "$dir/out" || fail "no title"
grep -q "^Run number 2 " "$dir/out" || fail "the run count did not reach 2"
grep -qx "The child's command line: hello from demo" "$dir/out" || fail "wrong child command line"
grep -qx "The child's show command: 2" "$dir/out" || fail "wrong child show command"
grep -q "^Program file: .*zqdemo" "$dir/out" || fail "no program file"
grep -qi "^RunCount=2" "$ZQ_ROOT/WINDOWS/ZQDEMO.INI" || fail "RunCount not written"
echo "zqdemo checked"
