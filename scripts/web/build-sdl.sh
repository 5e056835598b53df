#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf, SDL2_image (PNG and JPEG through stb) and SDL2_mixer (WAV) as
# WebAssembly static libraries from Debian's source packages, installed under DIR/prefix. The
# emscripten ports of these libraries would be downloaded from outside the package registries,
# so they are not used. A finished build is kept (DIR/prefix/.done) and not redone.
#   scripts/web/build-sdl.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
prefix=$dir/prefix
[[ -e $prefix/.done ]] && exit 0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's own JavaScript tools need acorn from there
"$here/fetch-sources.sh" "$dir"
src() { ls -d "$dir"/src/unpacked/"$1"_[0-9]* | grep -v '\.tar' | head -1; }
jobs=${JOBS:-$(nproc)}

build_one() {
  local name=$1 source=$2
  shift 2
  rm -rf "$dir/build/$name"
  emcmake cmake -S "$source" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$dir/$name.log" 2>&1 || { tail -30 "$dir/$name.log"; return 1; }
  cmake --build "$dir/build/$name" -j "$jobs" >>"$dir/$name.log" 2>&1 || { tail -30 "$dir/$name.log"; return 1; }
  cmake --install "$dir/build/$name" >>"$dir/$name.log" 2>&1
}

build_one sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build_one freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_one sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON
build_one sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
build_one sdl2_mixer "$(src libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
touch "$prefix/.done"
