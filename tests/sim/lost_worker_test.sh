#!/usr/bin/env bash
# A worker process that dies in the middle of a run fails the run: exit status 1, and a message naming
# a game it had taken and not sent, later than every game the progress count had reached.
set -uo pipefail
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/progress"
# 5000 games: a progress line every 500, the first long before the run ends.
"$sim" --games 5000 --seed 1 --fast-human --jobs 2 2>"$dir/progress" >/dev/null &
pid=$!
exec 3<"$dir/progress"
read -r first <&3  # waits for the first progress line: both workers are playing by then
worker=$(pgrep -P "$pid" | head -n 1)
if [[ -z $worker ]]; then
    echo "no worker process of $pid found after \"$first\"" >&2
    exit 1
fi
kill -KILL "$worker"
rest=$(cat <&3)
wait "$pid"
rc=$?
if [[ $rc -ne 1 ]]; then
    echo "exit $rc after a worker was killed, expected 1; stderr: $first $rest" >&2
    exit 1
fi
message=$(grep -E '^trickfour-sim: game [0-9]+: ' <<<"$rest")
if [[ $message != *"its worker process stopped without a result"* ]]; then
    echo "the message does not name the game the worker lost: $rest" >&2
    exit 1
fi
lost=$(sed -E 's/^trickfour-sim: game ([0-9]+):.*/\1/' <<<"$message")
reached=$(grep -oE '^[0-9]+ / 5000 games' <<<"$first"$'\n'"$rest" | tail -n 1 | cut -d' ' -f1)
if [[ -z $reached || $lost -le $reached ]]; then
    echo "game $lost named as lost, but the progress count reached ${reached:-nothing}" >&2
    exit 1
fi
exit 0
