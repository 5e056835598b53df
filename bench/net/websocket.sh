#!/usr/bin/env bash
# The room server's WebSocket listener beside its TCP one, in one sitting: one server on two cores
# (taskset, two event loops) with both listeners; ROOMS rooms of four TCP clients, then as many of
# WebSocket clients, each member sending RATE calls a second; with ANCHOR, Redis pub/sub at the same
# counts on two I/O threads. The load tool runs on other cores.
#
#   ANCHOR=/path/to/redis-fanout bench/net/websocket.sh
#
# Env: ROOMS (2500), RATE (2), SECS (20), SERVER_CORES (0,1), CLIENT_CORES (2-5), BUILD (build/release),
# BEFORE: another trickfour-server binary (say, of an earlier commit) whose WebSocket row is added
# first, "server-before-websocket", so a change is seen beside what it changed in one sitting.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOMS=${ROOMS:-2500}
RATE=${RATE:-2}
SECS=${SECS:-20}
SERVER_CORES=${SERVER_CORES:-0,1}
CLIENT_CORES=${CLIENT_CORES:-2-5}
BUILD=${BUILD:-build/release}

ulimit -n 20000 2>/dev/null || ulimit -n "$(ulimit -Hn)"
[[ -f $BUILD/build.ninja || -f $BUILD/Makefile ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target trickfour-server trickfour-load >/dev/null

log=$(mktemp)
pid=
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -f "$log"' EXIT
# Starts SERVER_BINARY on the server cores: its pid, TCP and WebSocket ports in pid, tcp, ws.
start_server() {
  taskset -c "$SERVER_CORES" "$1" --listen 127.0.0.1:0 --ws 127.0.0.1:0 \
    --threads 2 --log-level info --unlimited-address 127.0.0.1 2>"$log" &
  pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$log" && break; sleep 0.1; done
  tcp=$(grep -oE 'listening on 127\.0\.0\.1:[0-9]+' "$log" | grep -oE '[0-9]+$')
  ws=$(grep -oE 'WebSocket listener on 127\.0\.0\.1:[0-9]+' "$log" | grep -oE '[0-9]+$')
}
stop_server() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  pid=
}
# One row of load on PORT (FLAGS...) under NAME.
load_row() {
  local name=$1 port=$2
  shift 2
  row=$(taskset -c "$CLIENT_CORES" "$BUILD/apps/trickfour-load/trickfour-load" --server "127.0.0.1:$port" "$@" \
        --server-pid "$pid" --rooms "$ROOMS" --rate "$RATE" --seconds "$SECS" | grep '^ROW ' || echo "ROW $ROOMS $RATE 2 FAILED")
  printf '%-23s %s\n' "$name" "${row#ROW }"
}

printf '%-23s %-6s %-5s %-4s %-10s %-10s %-9s %-9s %-9s %-9s %-6s %-6s %-7s %-8s %-9s\n' \
  system rooms rate thr offered/s deliv/s p50us p99us p99.9us maxus lost reord rssMB srvCPU clientCPU
if [[ -n ${BEFORE:-} ]]; then
  start_server "$BEFORE"
  load_row server-before-websocket "$ws" --websocket
  stop_server
fi
start_server "$BUILD/apps/trickfour-server/trickfour-server"
load_row server-tcp "$tcp"
load_row server-websocket "$ws" --websocket
stop_server
if [[ -n ${ANCHOR:-} ]]; then
  row=$(IOT=2 ROOMS=$ROOMS RATES=$RATE SECS=$SECS "$ANCHOR/run.sh" 2>/dev/null | grep '^ROW ' | tail -n1 || true)
  printf '%-23s %s\n' redis-pubsub "${row#ROW }"
fi
