#!/usr/bin/env bash
# The room service on test hosts of its own (fleet_hosts.sh): a Redis primary and its replica,
# three sentinels, two room servers sharing their lobby through them, and a client host, every
# link 10-13 ms each way with 0.5 % loss (so 20-26 ms and about 1 % between two hosts).
#   fleet_test.sh SERVER LOAD
# It holds that
#   1. the match mix of 24 rooms, its members given both servers (those at the one that does not
#      hold their room redirected to the other), loses, reorders and mismatches nothing;
#   2. with the primary killed the sentinels promote the replica, both servers follow it, and the
#      same load then loses nothing again (the fleet is whole within 30 s);
# (Game devices over these hosts, and cuts of a server from Redis or from its clients, are in
# bench/net/fleet.sh: what they lose is a figure, not a yes or no.)
# Skips itself (exit 77, saying why) where it cannot make hosts: not root, no namespaces, tools missing.
set -uo pipefail
server=$1 load=$2
here=$(dirname "$0")
# shellcheck source=fleet_hosts.sh
source "$here/fleet_hosts.sh"
fleet_need

dir=$(mktemp -d)
finish() {
    local rc=$?
    fleet_cleanup
    if [[ $rc -ne 0 ]]; then
        for log in "$dir"/*.log; do
            echo "--- $(basename "$log")" >&2
            tail -n 15 "$log" >&2
        done
        # FLEET_KEEP=DIR keeps the logs and traces of a failed run there
        [[ -n ${FLEET_KEEP:-} ]] && mkdir -p "$FLEET_KEEP" && cp -r "$dir"/. "$FLEET_KEEP"/
    fi
    rm -rf "$dir"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

fleet_init "$dir" "tf$$" 10.28.0 || fail "no core switch"
fleet_host redis1 1 10 3 0.5 || fail "no host redis1"
fleet_host redis2 2 10 3 0.5 || fail "no host redis2"
fleet_host srv1 11 10 3 0.5 || fail "no host srv1"
fleet_host srv2 12 10 3 0.5 || fail "no host srv2"
fleet_host cli 21 10 3 0.5 || fail "no host cli"

fleet_redis redis1 || fail "Redis on redis1 did not start"
primary_pid=$FLEET_PID
fleet_redis redis2 redis1 || fail "Redis on redis2 did not start"
replica_synced() { fleet_redis_cli redis2 info replication | grep -q master_link_status:up; }
fleet_until 20 replica_synced ||
    fail "the replica never caught up with the primary"
for host in redis1 redis2 srv1; do fleet_sentinel "$host" redis1 || fail "the sentinel on $host did not start"; done

echo "0. hosts, Redis, its replica and three sentinels up after $SECONDS s"
sentinels="redis-sentinel://$(fleet_ip redis1):26379,$(fleet_ip redis2):26379,$(fleet_ip srv1):26379/fleet"
for host in srv1 srv2; do
    fleet_server "$host" "$dir/server-$host.log" "$server" --threads 2 --cluster "$sentinels" \
        --unlimited-address "$(fleet_ip cli)" || fail "no server on $host"
done
servers="$(fleet_ip srv1):7450,$(fleet_ip srv2):7450"

# ROOMS SECONDS LOG: the match mix from the client host; succeeds when nothing was lost.
match_load() {
    fleet_exec_for 60 cli "$load" --servers "$servers" --mix match --rooms "$1" --seconds "$2" --warmup 1 \
        --drain 10 >"$3" 2>&1
}

# 1. Across delayed, lossy links.
match_load 24 5 "$dir/load-1.log" || fail "the match mix over the fleet lost or broke something: $(grep -E '^(setup|lost)' "$dir/load-1.log")"
grep -q '"ok":true' "$dir/load-1.log" || fail "the load tool did not report success"
echo "1. $(grep -E '^latency' "$dir/load-1.log")"

# 2. The primary killed.
fleet_kill "$primary_pid" KILL
start=$SECONDS
replica_promoted() { [[ $(fleet_primary redis2) == "$(fleet_ip redis2)" ]]; }
fleet_until 30 replica_promoted ||
    fail "the sentinels did not promote the replica"
promoted=$((SECONDS - start))
whole=
for _ in $(seq 30); do
    if match_load 4 1 "$dir/load-probe.log"; then whole=$((SECONDS - start)); break; fi
    ((SECONDS - start < 30)) || break
done
[[ -n $whole ]] || fail "the fleet was not whole 30 s after the primary was killed"
match_load 24 5 "$dir/load-2.log" || fail "after the failover the match mix lost or broke something: $(grep -E '^(setup|lost)' "$dir/load-2.log")"
for host in srv1 srv2; do
    grep -q "the sentinels name $(fleet_ip redis2):6379 as the primary" "$dir/server-$host.log" ||
        fail "the server on $host did not say it follows the promoted replica"
done
echo "2. replica promoted after ${promoted} s, fleet whole after ${whole} s; $(grep -E '^latency' "$dir/load-2.log")"

echo "fleet test passed (${SECONDS} s)"
