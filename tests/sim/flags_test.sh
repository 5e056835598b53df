#!/usr/bin/env bash
# trickfour-sim refuses bad counts with a message naming the flag and exit status 2, and fails a run
# whose trace cannot be written.
set -uo pipefail
sim=$1
fail=0
check() {
    local want=$1 flag=$2
    shift 2
    local err rc
    err=$("$sim" "$@" 2>&1 >/dev/null)
    rc=$?
    if [[ $rc -ne $want ]]; then
        echo "trickfour-sim $*: exit $rc, expected $want" >&2
        fail=1
    fi
    if [[ -n $flag && $err != *"$flag"* ]]; then
        echo "trickfour-sim $*: the message does not name $flag: $err" >&2
        fail=1
    fi
}
check 2 --jobs --jobs 0
check 2 --jobs --jobs -3
check 2 --jobs --jobs 100000000
check 2 --jobs --jobs many
check 2 --games --games 0
check 2 --games --games -1
check 2 --games --games 99999999999
check 2 --no-such-flag --no-such-flag
check 0 "" --games 2 --jobs 2 --fast-human
# Online latency: one value, or four, one per device.
check 2 --latency-ms --online --latency-ms 55,48
check 2 --latency-ms --online --latency-ms 55,,35,48
check 2 --latency-ms --online --latency-ms -5
check 2 --jitter-ms --online --jitter-ms -1
check 0 "" --online --games 1 --seed 3 --fast-human --latency-ms 55,48,35,48 --jitter-ms 20
# A trace that cannot be written (a full disk) fails the run instead of reporting success.
if [[ -e /dev/full ]]; then
    check 1 "cannot write the trace file" --games 3 --jobs 1 --fast-human --trace /dev/full
    check 1 "cannot write the trace file" --games 3 --jobs 2 --fast-human --trace /dev/full
fi
check 0 "" --help
exit $fail
