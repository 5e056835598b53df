#!/usr/bin/env bash
# Devices of trickfour-sim --online meeting at a real trickfour-server on loopback, their traces held
# against each other and against what the case must show (check_online_traces):
#   server_online_test.sh SERVER SIM CHECK CASE
#   whole      four devices play a whole five-deal game; every device seats the others in the owner's order
#   fall-back  two devices in a room that never fills: both go on alone 9 s after it was made
#   leaves     games in which devices leave or drop: the traces agree up to each hand-over
#   table      four devices meet at a private table by its code and play a whole game
#   rematch    and then, everybody pressing "Play again", the table's next game in the same room
#   table-bots two people and two of the owner's bots at a private table play a whole game
# The server listens on a port the system picks and says which in its log, so the devices meet at
# this test's own server and no other. Device clocks run at real time times the speed; the server's
# call rate limit is the default (20 messages/s) times the same speed, since every call of the match
# comes that much sooner (the default itself has a clear margin at real time: tests/sim/online_test.cpp).
set -uo pipefail
server=$1 sim=$2 check=$3 case=$4

case $case in
    whole)     speed=5;  sim_flags=(--games 1 --seed 5);                    check_flags=(--games 1 --whole --seating) ;;
    fall-back) speed=10; sim_flags=(--games 1 --seed 6 --devices 2);        check_flags=(--fall-back 9) ;;
    leaves)    speed=10; sim_flags=(--games 1 --seed 7 --leave-rate 0.6);   check_flags=(--games 1) ;;
    table)     speed=5;  sim_flags=(--games 1 --seed 5 --table);            check_flags=(--games 1 --whole) ;;
    rematch)   speed=5;  sim_flags=(--games 2 --seed 5 --table --rematch);  check_flags=(--games 2 --whole --rematch) ;;
    table-bots) speed=5; sim_flags=(--games 1 --seed 5 --table --start-with 2); check_flags=(--games 1 --whole) ;;
    *) echo "unknown case $case" >&2; exit 2 ;;
esac

dir=$(mktemp -d)
pid=
finish() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT

echo "{\"callsPerSecond\": $((20 * speed))}" > "$dir/settings.json"
exec 3< <(exec "$server" --listen 127.0.0.1:0 --threads 2 --settings "$dir/settings.json" --log-level info 2>&1)
pid=$!
port=
while IFS= read -r -t 60 -u 3 line; do
    if [[ $line =~ listening\ on\ 127\.0\.0\.1:([0-9]+) ]]; then
        port=${BASH_REMATCH[1]}
        break
    fi
done
if [[ -z $port ]]; then
    echo "the server did not say where it listens" >&2
    exit 1
fi
cat <&3 > "$dir/server.log" &  # the rest of its log, read so that it never waits on a full pipe

"$sim" --online --server "127.0.0.1:$port" --speed "$speed" --fast-human "${sim_flags[@]}" \
    --trace-dir "$dir/traces" 2>"$dir/sim.log"
rc=$?
if [[ $rc -ne 0 ]]; then
    echo "trickfour-sim exited $rc" >&2
    tail -n 20 "$dir/sim.log" >&2
    exit 1
fi
if [[ -n ${TRICKFOUR_TRACE_DUMP:-} ]]; then cp "$dir"/traces/*.jsonl "$TRICKFOUR_TRACE_DUMP"/; fi
if ! "$check" "$dir/traces" "${check_flags[@]}"; then
    grep -v -E 'Loading scene|cam.aspect|plr Position|profile pic|Current Suit|onTrickComplete' "$dir/sim.log" | tail -n 20 >&2
    cat "$dir/server.log" >&2
    exit 1
fi
if [[ $case == leaves ]] && ! grep -q -h '"ev":"left"' "$dir"/traces/*.jsonl; then
    echo "nobody left the room: the case shows nothing" >&2
    exit 1
fi
exit 0
