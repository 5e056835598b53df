#!/usr/bin/env bash
# The room server under trickfour-load's match mix (the calls of online matches at the game's own
# pace) beside the Redis pub/sub anchor driven at the same rooms, the mix's mean call rate per
# member and its mean call size, alternating in one sitting (PLAIN=1: also the server under the plain
# mix at that rate and size, the same number of calls evenly spread). The server (and Redis) run on
# SERVER_CPUS, the load generators on LOAD_CPUS.
#
#   ANCHOR=/path/to/redis-fanout bench/net/match_mix.sh
#
# Env: ROOMS (2500), SECS (30), ROUNDS (2), THREADS ("1 4": server event loops = Redis I/O threads),
# THINK (0: seconds a human takes per bid and play), PORT (7540), REDIS_PORT (6390),
# SERVER_CPUS (0-3), LOAD_CPUS (4-11), BUILD (build/release). Needs: redis-server, libasio-dev (anchor).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOMS=${ROOMS:-2500}
SECS=${SECS:-30}
ROUNDS=${ROUNDS:-2}
THREADS=${THREADS:-"1 4"}
THINK=${THINK:-0}
PORT=${PORT:-7540}
REDIS_PORT=${REDIS_PORT:-6390}
SERVER_CPUS=${SERVER_CPUS:-0-3}
LOAD_CPUS=${LOAD_CPUS:-4-11}
BUILD=${BUILD:-build/release}
OUT=${OUT:-$(mktemp -d)}

ulimit -n "$(ulimit -Hn)"
cmake --build "$BUILD" -j "${JOBS:-6}" --target trickfour-server trickfour-load >/dev/null
if [[ -n ${ANCHOR:-} ]]; then
  g++ -std=c++20 -O2 -pthread -o "$OUT/fanout-bench" "$ANCHOR/fanout_bench.cpp"
fi

server_pid=
stop_server() {
  [[ -n $server_pid ]] || return 0
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
trap stop_server EXIT

room_server() {  # threads [load tool options] -> the load tool's output
  local t=$1
  shift
  taskset -c "$SERVER_CPUS" "$BUILD/apps/trickfour-server/trickfour-server" --listen "127.0.0.1:$PORT" \
    --threads "$t" --log-level warn --unlimited-address 127.0.0.1 &
  server_pid=$!
  for _ in $(seq 100); do (echo >"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break; sleep 0.1; done
  taskset -c "$LOAD_CPUS" "$BUILD/apps/trickfour-load/trickfour-load" --server "127.0.0.1:$PORT" \
    --server-pid "$server_pid" --rooms "$ROOMS" --seconds "$SECS" "$@" || true
  stop_server
}

redis_anchor() {  # io-threads rate payload -> the anchor's output; its redis is moved to SERVER_CPUS
  local t=$1 rate=$2 payload=$3 pid redis=
  taskset -c "$LOAD_CPUS" "$OUT/fanout-bench" --rooms "$ROOMS" --rate "$rate" --payload "$payload" \
    --seconds "$SECS" --io-threads "$t" --port "$REDIS_PORT" --logdir "$OUT" >"$OUT/anchor.out" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    redis=$(pgrep -P "$pid" redis-server || true)
    [[ -n $redis ]] && break
    sleep 0.1
  done
  [[ -n $redis ]] && taskset -a -p -c "$SERVER_CPUS" "$redis" >/dev/null
  wait "$pid" || true
  cat "$OUT/anchor.out"
}

echo "sitting $(date -u '+%F %H:%M UTC'), $(nproc) cores, rooms $ROOMS, window ${SECS} s, think ${THINK} s"
for round in $(seq "$ROUNDS"); do
  for t in $THREADS; do
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
    out=$(room_server "$t" --mix match --think "$THINK")
    mix=$(grep '^match mix:' <<<"$out")
    rate=$(sed -E 's/.* ([0-9.]+) calls\/s per member.*/\1/' <<<"$mix")
    payload=$(sed -E 's/.*mean frame ([0-9.]+) bytes.*/\1/' <<<"$mix" | awk '{printf "%d", $1 + 0.5}')
    echo "round $round trickfour-server threads $t: $(grep -E '^(latency|lost|server RSS)' <<<"$out" | tr '\n' ' ')"
    grep '^JSON ' <<<"$out" | sed "s/^JSON /JSON trickfour round=$round threads=$t /"
    if [[ -n ${PLAIN:-} ]]; then
      echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
      out=$(room_server "$t" --mix plain --rate "$rate" --payload "$payload")
      echo "round $round trickfour-server threads $t, plain mix: $(grep -E '^(latency|lost|server RSS)' <<<"$out" | tr '\n' ' ')"
      grep '^JSON ' <<<"$out" | sed "s/^JSON /JSON plain round=$round threads=$t /"
    fi
    if [[ -n ${ANCHOR:-} ]]; then
      echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
      out=$(redis_anchor "$t" "$rate" "$payload")
      echo "round $round redis io-threads $t at $rate calls/s per member, $payload-byte calls:"
      grep -E '^(HDR|ROW) ' <<<"$out" || echo "anchor FAILED (see $OUT/anchor.out)"
      grep '^JSON ' <<<"$out" | sed "s/^JSON /JSON redis round=$round threads=$t /"
    fi
  done
done
