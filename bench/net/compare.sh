#!/usr/bin/env bash
# The room server under trickfour-load beside the Redis pub/sub anchor, in one sitting, at the
# same room counts, call rate and thread counts (server event loops = Redis I/O threads).
#
#   ANCHOR=/path/to/redis-fanout bench/net/compare.sh
#
# Env: ROOMS ("250 1000 2500"), RATE (2), SECS (20), THREADS ("1 4"), BUILD (build/release).
# Without ANCHOR only the room server is measured. Needs: redis-server, jq, libasio-dev (anchor).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOMS=${ROOMS:-"250 1000 2500"}
RATE=${RATE:-2}
SECS=${SECS:-20}
THREADS=${THREADS:-"1 4"}
BUILD=${BUILD:-build/release}

ulimit -n 20000 2>/dev/null || ulimit -n "$(ulimit -Hn)"
[[ -f $BUILD/build.ninja || -f $BUILD/Makefile ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target trickfour-server trickfour-load >/dev/null

printf '%-18s %-6s %-5s %-4s %-10s %-10s %-9s %-9s %-9s %-9s %-6s %-6s %-7s %-8s %-9s\n' \
  system rooms rate thr offered/s deliv/s p50us p99us p99.9us maxus lost reord rssMB srvCPU clientCPU
for t in $THREADS; do
  for r in $ROOMS; do
    row=$("$BUILD/apps/trickfour-load/trickfour-load" --spawn "$BUILD/apps/trickfour-server/trickfour-server" \
          --server-threads "$t" ${SPIN_US:+--server-spin-us "$SPIN_US"} --rooms "$r" --rate "$RATE" --seconds "$SECS" | grep '^ROW ' || echo "ROW $r $RATE $t FAILED")
    printf '%-18s %s\n' trickfour-server "${row#ROW }"
    if [[ -n ${ANCHOR:-} ]]; then
      row=$(IOT=$t ROOMS=$r RATES=$RATE SECS=$SECS "$ANCHOR/run.sh" 2>/dev/null | grep '^ROW ' | tail -n1 || true)
      printf '%-18s %s\n' redis-pubsub "${row#ROW }"
    fi
  done
done
