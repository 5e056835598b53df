#!/usr/bin/env bash
# One room server beside three sharing their lobby through Redis, alternating in one sitting, at
# the same room count, call rate and threads per server; with ANCHOR, the Redis pub/sub anchor too.
#
#   bench/net/cluster.sh            ROOMS=2500 RATE=2 SECS=20 THREADS=1 RUNS=2 ANCHOR=/path/to/redis-fanout
#
# SCALE=3 gives the three servers three times ROOMS (the same rooms per server as the one server
# has): whether three servers hold three times the rooms at one server's p99.
#
# It starts its own redis-server on a free loopback port for the cluster runs and ends it by PID.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOMS=${ROOMS:-2500}
RATE=${RATE:-2}
SECS=${SECS:-20}
THREADS=${THREADS:-1}
RUNS=${RUNS:-2}
SCALE=${SCALE:-1}
BUILD=${BUILD:-build/release}

ulimit -n "$(ulimit -Hn)"
[[ -f $BUILD/build.ninja || -f $BUILD/Makefile ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target trickfour-server trickfour-load >/dev/null
load=$BUILD/apps/trickfour-load/trickfour-load
server=$BUILD/apps/trickfour-server/trickfour-server

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
redis-server --port "$port" --bind 127.0.0.1 --save "" --appendonly no --logfile /dev/null &
redis_pid=$!
trap 'kill $redis_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.1; done

one_run() {  # LABEL ROOMS ARGS...
  local label=$1; shift
  local json
  local rooms=$1; shift
  json=$("$load" --spawn "$server" --server-threads "$THREADS" --rooms "$rooms" --rate "$RATE" --seconds "$SECS" "$@" \
         | grep '^JSON ' | sed 's/^JSON //') || json='{"ok":false}'
  echo "$label $json" | awk '{ $1 = sprintf("%-12s", $1); print }'
}
for run in $(seq "$RUNS"); do
  one_run "one-server" "$ROOMS" --instances 1
  redis-cli -p "$port" flushall >/dev/null
  one_run "3-servers" $((ROOMS * SCALE)) --instances 3 --cluster "redis://127.0.0.1:$port"
  if [[ -n ${ANCHOR:-} ]]; then
    row=$(IOT=$THREADS ROOMS=$ROOMS RATES=$RATE SECS=$SECS "$ANCHOR/run.sh" 2>/dev/null | grep '^ROW ' | tail -n1 || true)
    echo "redis-pubsub ${row#ROW }"
  fi
done
