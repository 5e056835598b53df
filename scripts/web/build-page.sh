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

# The page's own copy of the pictures and sounds, for a sooner first frame: the large opaque
# pictures (the table and title backdrops, 0.8-1 MB each as PNG) go as JPEG at quality 90, a tenth
# of the bytes; the engine takes <path>.jpg where there is no <path>.png, and the manifest lists it.
page_assets=build/web-assets
rm -rf "$page_assets"
mkdir -p "$page_assets"
cp -a "$assets"/. "$page_assets"/
rm -rf "$page_assets"/CMakeFiles "$page_assets"/*.cmake
while IFS= read -r -d '' png; do
  [[ $(identify -format '%[opaque]' "$png") == true ]] || continue
  convert "$png" -quality 90 "${png%.png}.jpg"
  rm "$png"
  rel=${png#"$page_assets"/}
  rel=${rel%.png}
  sed -i "s|^$rel\.png\tpng\t|$rel.jpg\tjpg\t|" "$page_assets/manifest.txt"
done < <(find "$page_assets" -name '*.png' -size +256k -print0)
assets=$page_assets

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
