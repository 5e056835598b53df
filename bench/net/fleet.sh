#!/usr/bin/env bash
# The room service on test hosts (tests/net/fleet/fleet_hosts.sh, as root): a Redis primary and
# its replica with a sentinel each and a third sentinel on a host of its own, three room servers,
# a host running the match mix (trickfour-load --mix match) and one running game devices
# (trickfour-sim --online --table at four times real time, every device given all three servers).
# Each host's link has its own
# delay (10-40 ms each way, so 20-80 ms between two hosts), 3 ms of jitter and 0.5 % loss (about
# 1 % between two hosts).
#
#   sudo bench/net/fleet.sh        ROOMS=150 SECS=40 BUILD=build/release CASES="1 2 3 4 5"
#
# One row a case: the load over the whole case (the fault starts a few seconds into the window), what honest
# rooms lost (calls that never arrived, connections the servers cut, devices that fell back to
# bots out of those seated), and how long after the fault ended a fresh room spanning all three
# servers was served again (the fleet whole). Every host, link and table is removed at the end.
set -uo pipefail
cd "$(dirname "$0")/../.."
ROOMS=${ROOMS:-150}
SECS=${SECS:-40}
BUILD=${BUILD:-build/release}
source tests/net/fleet/fleet_hosts.sh
fleet_need

[[ -f $BUILD/build.ninja || -f $BUILD/Makefile ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target trickfour-server trickfour-load trickfour-sim >/dev/null || exit 1
server=$BUILD/apps/trickfour-server/trickfour-server
load=$(realpath "$BUILD/apps/trickfour-load/trickfour-load")
sim=$(realpath "$BUILD/apps/trickfour-sim/trickfour-sim")

dir=$(mktemp -d)
trap 'fleet_cleanup; rm -rf "$dir"' EXIT
ulimit -n 20000 2>/dev/null || true

fleet_init "$dir" "fb$$" 10.28.1
fleet_host redis1 1 10 3 0.5
fleet_host redis2 2 15 3 0.5
fleet_host sent3 3 20 3 0.5
fleet_host srv1 11 10 3 0.5
fleet_host srv2 12 25 3 0.5
fleet_host srv3 13 40 3 0.5
fleet_host load 21 15 3 0.5
fleet_host sim 22 30 3 0.5

declare -A redis_pid=()
fleet_redis redis1 || exit 1
redis_pid[redis1]=$FLEET_PID
fleet_redis redis2 redis1 || exit 1
redis_pid[redis2]=$FLEET_PID
replica_synced() { fleet_redis_cli redis2 info replication | grep -q master_link_status:up; }
fleet_until 30 replica_synced || { echo "the replica never caught up" >&2; exit 1; }
for host in redis1 redis2 sent3; do fleet_sentinel "$host" redis1 || exit 1; done
sentinels="redis-sentinel://$(fleet_ip redis1):26379,$(fleet_ip redis2):26379,$(fleet_ip sent3):26379/fleet"

# The game devices run at four times real time: so does the call rate limit.
echo '{"callsPerSecond": 80, "callBurst": 160}' >"$dir/settings.json"
declare -A server_pid=()
start_server() {
    fleet_server "$1" "$dir/server-$1.log" "$server" --threads 2 --cluster "$sentinels" --settings "$dir/settings.json" \
        --unlimited-address "$(fleet_ip load)" --unlimited-address "$(fleet_ip sim)" || exit 1
    server_pid[$1]=$FLEET_PID
}
for host in srv1 srv2 srv3; do start_server "$host"; done
servers="$(fleet_ip srv1):7450,$(fleet_ip srv2):7450,$(fleet_ip srv3):7450"

# A fresh room spanning all three servers, served: the fleet is whole.
whole() {
    fleet_exec load "$load" --servers "$servers" --mix match --rooms 3 --room-base 1000000 --seconds 1 --warmup 0 --drain 5 \
        >"$dir/probe.log" 2>&1
}
# SECONDS: the first moment within SECONDS that the fleet is whole, as seconds from now ("-" if never).
time_to_whole() {
    local from=$SECONDS
    if fleet_until "$1" whole; then echo $((SECONDS - from)); else echo "-"; fi
}

field() { grep -o "\"$2\":[^,}]*" "$1" | head -n1 | cut -d: -f2; }
ms() { awk -v u="${1:-0}" 'BEGIN { printf "%.1f", u / 1000 }'; }
# Connections the load host has open to the servers.
load_connections() { fleet_exec load ss -Htn state established "( dport = :7450 )" | wc -l; }
all_connected() { (($(load_connections) >= ROOMS * 4)); }

printf '| %-44s | %6s | %6s | %7s | %8s | %6s | %6s | %5s | %9s | %7s |\n' case p50_ms p99_ms p999_ms \
    expected lost lost_% cut fell_back whole_s
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" -------- -------- --------- \
    ---------- -------- -------- ------- ----------- ---------

# LABEL FAULT HEAL SECONDS: the load and a game of four devices at a private table; FAULT runs 5 s into the load's
# window, HEAL SECONDS later; then the time until the fleet is whole is taken.
one_case() {
    local label=$1 fault=$2 heal=$3 length=$4
    fleet_until 60 whole || echo "  (the fleet was not whole before \"$label\")"
    # 32 client threads: each connects its members one after the other before any says Hello, and
    # at 60 ms a connect 8 threads' share of 600 members would pass the server's 5 s Hello time-out.
    fleet_run load "$dir/load.log" timeout 300 "$load" --servers "$servers" --mix match --rooms "$ROOMS" \
        --seconds "$SECS" --warmup 2 --drain 20 --threads 32
    local load_pid=$FLEET_PID
    rm -rf "$dir/traces"
    fleet_run sim "$dir/sim.log" timeout 240 "$sim" --online --server "$servers" --speed 4 --fast-human --games 1 \
        --seed 11 --table --trace-dir "$dir/traces"
    local sim_pid=$FLEET_PID
    fleet_until 120 all_connected
    sleep 15  # the creates and the paced joins (up to 10 s over these links), the warm-up, then the window
    eval "$fault"
    sleep "$length"
    eval "$heal"
    local to_whole
    to_whole=$(time_to_whole 60)
    wait "$load_pid"
    wait "$sim_pid"
    local fell=0 seated=0
    if [[ -d $dir/traces ]]; then
        # devices: those that went on with bots (or alone), of those that sat at the table
        fell=$(grep -l '"ev":"bots"\|"ev":"local"' "$dir"/traces/*.jsonl 2>/dev/null | wc -l)
        seated=$(grep -l '"ev":"seats"' "$dir"/traces/*.jsonl 2>/dev/null | wc -l)
    fi
    local expected lost cut
    expected=$(field "$dir/load.log" expected)
    lost=$(field "$dir/load.log" lost)
    cut=$(grep -o 'disconnects [0-9]*' "$dir/load.log" | awk '{ print $2 }')
    printf '| %-44s | %6s | %6s | %7s | %8s | %6s | %6s | %5s | %9s | %7s |\n' "$label" \
        "$(ms "$(field "$dir/load.log" p50_us)")" "$(ms "$(field "$dir/load.log" p99_us)")" \
        "$(ms "$(field "$dir/load.log" p999_us)")" "${expected:--}" "${lost:--}" \
        "$(awk -v l="${lost:-0}" -v e="${expected:-0}" 'BEGIN { printf "%.2f", (e > 0 ? 100 * l / e : 0) }')" \
        "${cut:--}" "$fell/$seated" "$to_whole"
    cp "$dir/load.log" "$LOGS/load-${label//[^a-z0-9]/_}.log" 2>/dev/null || true
    grep -q '^setup failed' "$dir/load.log" && echo "  ($label: $(grep '^setup failed' "$dir/load.log"))"
}
LOGS=${LOGS:-$dir}
mkdir -p "$LOGS"

# CASES: the cases to run, by number (default all): 1 no fault, 2 server cut from Redis, 3 server
# cut from its clients, 4 primary killed, 5 client hosts cut.
CASES=${CASES:-"1 2 3 4 5"}
wanted() { [[ " $CASES " == *" $1 "* ]]; }
wanted 1 && one_case "no fault" : : 0
wanted 2 && one_case "srv1 cut from Redis and sentinels, 20 s" "fleet_cut srv1 redis1 redis2 sent3" "fleet_heal srv1" 20
wanted 3 && one_case "srv1 cut from its clients, 20 s" "fleet_cut srv1 load sim" "fleet_heal srv1" 20
kill_primary() {
    local primary
    primary=$(fleet_primary sent3)
    for host in redis1 redis2; do
        [[ $(fleet_ip "$host") == "$primary" ]] && fleet_kill "${redis_pid[$host]}" KILL && killed=$host
    done
}
wanted 4 && one_case "Redis primary killed (sentinels promote)" kill_primary : 0
wanted 5 && one_case "load and game hosts cut, 5 s" "fleet_cut load srv1 srv2 srv3; fleet_cut sim srv1 srv2 srv3" \
    "fleet_heal load; fleet_heal sim" 5
for host in srv1 srv2 srv3; do
    grep -h 'outage\|out of memory\|sentinels name\|store .* back\|away' "$dir/server-$host.log" | sed "s/^/  $host: /" | tail -n 6
done
