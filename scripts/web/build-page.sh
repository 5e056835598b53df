#!/usr/bin/env bash
# Builds the browser page into build/web (index.html, trickfour.js, trickfour.wasm, trickfour.data):
# SDL2 and its libraries for WebAssembly (kept under build/web-deps once built), the pictures and
# sounds from the desktop build's asset generator, then the game with emscripten.
#   scripts/web/build-page.sh [ASSETS_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's own JavaScript tools need acorn from there
deps=build/web-deps
scripts/web/build-sdl.sh "$deps"

assets=${1:-}
if [[ -z $assets ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${JOBS:-$(nproc)}" --target trickfour_assets
  assets=build/release/assets
fi

# spdlog, fmt and nlohmann-json are used as headers only: the Debian packages' headers, gathered.
headers=$deps/include-host
mkdir -p "$headers"
for h in spdlog fmt nlohmann; do ln -sfn "/usr/include/$h" "$headers/$h"; done

emcmake cmake -S . -B build/web-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRICKFOUR_WEB_DEPS="$PWD/$deps/prefix" -DTRICKFOUR_WEB_ASSETS="$(realpath "$assets")" \
  -DTRICKFOUR_WEB_HEADERS="$PWD/$headers" >/dev/null
cmake --build build/web-wasm -j "${JOBS:-$(nproc)}"
mkdir -p build/web
cp build/web-wasm/page/index.html build/web-wasm/page/trickfour.{js,wasm,data} build/web/
echo "page built: build/web (serve it with scripts/setup.sh serve-web)"
