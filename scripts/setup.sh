#!/usr/bin/env bash
# Sets up a Debian machine for Trickfour and builds it.
#   scripts/setup.sh            install the packages and build the release configuration
#   scripts/setup.sh play       ... build only the game (with its pictures and sounds) and start it
#   scripts/setup.sh test [P]   ... build configuration P (debug by default; also release, asan, tsan) and run its tests
#   scripts/setup.sh build P    ... only build configuration P
#   scripts/setup.sh web        ... build the browser page into build/web
#   scripts/setup.sh serve-web [HOST] [PORT]   serve build/web (default 127.0.0.1 8080)
#   scripts/setup.sh test-web   ... build the page, play a deal in it in headless Chromium, and a
#                                   whole online game of it among simulator devices
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libx11-dev libfontconfig-dev libasio-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libcairo2-dev
  libhiredis-dev redis-server redis-sentinel libcurl4-openssl-dev
  iproute2 vde2 nftables
  xvfb xdotool x11-apps imagemagick procps
)

# The browser build: emscripten, Debian's source tooling (SDL2 is compiled from its source
# packages), and Chromium with Node.js for the browser tests.
WEB_PACKAGES=(emscripten dpkg-dev chromium)
command -v node >/dev/null || WEB_PACKAGES+=(nodejs npm)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]: every target of the configuration, or only the ones named.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  local targets=()
  [[ $# -gt 0 ]] && targets=(--target "$@")
  cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" "${targets[@]}"
}

# ThreadSanitizer's runtime refuses some kernels' address-space layouts ("unexpected memory
# mapping"); a one-line program shows whether it starts here at all.
tsan_runs_here() {
  local dir
  dir=$(mktemp -d)
  echo 'int main() { return 0; }' >"$dir/t.cpp"
  local ok=1
  { c++ -fsanitize=thread "$dir/t.cpp" -o "$dir/t" && "$dir/t"; } >"$dir/log" 2>&1 || ok=0
  [[ $ok == 1 ]] || sed 's/^/  /' "$dir/log" >&2
  rm -rf "$dir"
  [[ $ok == 1 ]]
}

mode=${1:-build}
preset=${2:-}
case "$mode" in
  web | serve-web | test-web) install_packages "${WEB_PACKAGES[@]}" ;;
  *) install_packages ;;
esac
case "$mode" in
  web) scripts/web/build-page.sh ;;
  serve-web)
    [[ -f build/web/index.html ]] || scripts/web/build-page.sh
    exec node tests/web/serve.mjs build/web "${2:-127.0.0.1}" "${3:-8080}" ;;
  test-web)
    # A deal in the page by mouse and touch, then the page among three simulator devices at a
    # room server (its WebSocket listener) for a whole game.
    scripts/web/build-page.sh
    build "${preset:-debug}" trickfour-server trickfour-sim check_online_traces
    (cd tests/web && npm ci --no-audit --no-fund --silent)
    node tests/web/play_deal.mjs build/web build/web-shots
    bin=build/${preset:-debug}
    node tests/web/online_game.mjs build/web "$bin/apps/trickfour-server/trickfour-server" \
      "$bin/apps/trickfour-sim/trickfour-sim" "$bin/tests/sim/check_online_traces" ;;
  build) build "${preset:-release}" ;;
  play)
    # The game alone (it pulls in the asset generator's pictures and sounds), not the tests,
    # benchmarks, server and tools: the first frame comes minutes sooner on a small machine.
    build release trickfour
    exec ./build/release/apps/trickfour/trickfour "${@:2}" ;;
  test)
    preset=${preset:-debug}
    if [[ $preset == tsan ]] && ! tsan_runs_here; then
      echo "ThreadSanitizer does not start on this machine's kernel (above); the tsan tests are skipped" >&2
      exit 0
    fi
    build "$preset"
    ctest --preset "$preset" ;;
  *) echo "usage: $0 [build [preset] | play | test [preset] | web | serve-web [host] [port] | test-web]" >&2; exit 2 ;;
esac
