#!/usr/bin/env bash
# Fetches the Debian source packages of SDL2, its image, font and mixer libraries and FreeType
# into DIR (the browser build compiles them to WebAssembly). A private apt configuration under DIR
# adds "deb-src" twins of the machine's own "deb" entries; nothing under /etc/apt changes.
#   scripts/web/fetch-sources.sh DIR
set -euo pipefail
dir=$(realpath -m "$1")
apt_dir=$dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$dir/src"

# deb822 files: every stanza of Types "deb" gets a "deb-src" copy; one-line files the same.
: >"$apt_dir/sources.list.d/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -e $f ]] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
         sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$apt_dir/sources.list.d/src.sources"
done
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -e $f ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" update -qq
cd "$dir/src"
for p in libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype; do
  ls -d "$dir"/src/"$p"-[0-9]* >/dev/null 2>&1 && continue
  apt-get "${apt_opts[@]}" source --download-only -qq "$p"
done
for dsc in "$dir"/src/*.dsc; do
  name=$(basename "$dsc" .dsc)
  [[ -d $dir/src/unpacked/$name ]] && continue
  mkdir -p "$dir/src/unpacked"
  dpkg-source --no-check -x "$dsc" "$dir/src/unpacked/$name" >/dev/null
done
