#!/usr/bin/env bash
# Checks that the includes of the tracked sources point down the layers of docs/game/layout.md and
# the README's map, and exits 1 listing every include that points the wrong way:
#   - game/ never includes SDL, Asio, a backend, the room server or an app;
#   - engine/ includes none of the game, the network, the ad SDKs, a backend, SDL or Asio;
#   - backends/ include neither the game nor the network; adsdk/ neither the game, the network,
#     a backend, SDL nor Asio;
#   - net/protocol includes nothing above it; net/client neither the game, the engine, the server
#     nor a backend; net/server shares only net/protocol with the client (no game, engine, client,
#     backend or SDL);
#   - only game/online and game/scenes include net/; only game/ads and game/scenes include adsdk/;
#   - inside game/ every folder includes only folders on lower floors:
#       cards → rules → table → themes → frontend → match → online, ads → scenes
#     (online and ads share a floor and include neither each other), so no circle can form.
# Tests, fuzzers and benchmarks are left out: they may reach across layers to set things up.
#   scripts/check-layers.sh [ROOT]   ROOT defaults to the repository holding this script.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_sources() { git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc'; }
else
  list_sources() { find . -path ./build -prune -o \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -type f -print | sed 's|^\./||'; }
fi

# Every include of the layered folders as "file<TAB>line<TAB>target", the target without its quotes.
includes=$(list_sources | grep -E '^(game|engine|backends|adsdk|net)/' | while IFS= read -r f; do
  awk -v f="$f" '
    match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]+[>"]/) {
      t = substr($0, RSTART, RLENGTH); sub(/^[^<"]*[<"]/, "", t); sub(/[>"]$/, "", t)
      printf "%s\t%d\t%s\n", f, FNR, t
    }' "$f"
done)

echo "$includes" | awk -F '\t' '
  function floor(dir) {
    if (dir == "cards") return 1;    if (dir == "rules") return 2;  if (dir == "table") return 3
    if (dir == "themes") return 4;   if (dir == "frontend") return 5; if (dir == "match") return 6
    if (dir == "online" || dir == "ads") return 7
    if (dir == "scenes") return 8
    return 0
  }
  function bad(why) { printf "%s:%s: includes %s (%s)\n", $1, $2, $3, why; n++ }
  NF < 3 { next }
  {
    split($1, from, "/"); t = $3
    sdl = t ~ /^SDL/; asio = t ~ /^(asio|boost\/asio)/
    if (from[1] == "game") {
      if (sdl || asio || t ~ /^(backends|apps|net\/server)\//) bad("the game never includes SDL, Asio, a backend, the server or an app")
      else if (t ~ /^net\// && from[2] != "online" && from[2] != "scenes") bad("only game/online and game/scenes talk to the network")
      else if (t ~ /^adsdk\// && from[2] != "ads" && from[2] != "scenes") bad("only game/ads and game/scenes see the ad SDKs")
      else if (t ~ /^game\//) {
        split(t, to, "/"); a = floor(from[2]); b = floor(to[2])
        if (from[2] != to[2]) {
          if (a == 0) bad("game/" from[2] " is not a floor of the game")
          else if (b == 0) bad("game/" to[2] " is not a floor of the game")
          else if (b >= a) bad("game/" from[2] " may include only the floors below it")
        }
      }
    } else if (from[1] == "engine") {
      if (sdl || asio || t ~ /^(game|net|adsdk|backends|apps)\//) bad("the engine includes none of the game, the network, the ad SDKs, a backend, SDL or Asio")
    } else if (from[1] == "backends") {
      if (t ~ /^(game|net|adsdk|apps)\//) bad("a backend includes neither the game nor the network")
    } else if (from[1] == "adsdk") {
      if (sdl || asio || t ~ /^(game|net|backends|apps)\//) bad("the ad SDKs include neither the game, the network, a backend, SDL nor Asio")
    } else if (from[1] == "net" && from[2] == "protocol") {
      if (sdl || asio || t ~ /^(game|engine|adsdk|backends|apps|net\/client|net\/server)\//) bad("the protocol includes nothing above it")
    } else if (from[1] == "net" && from[2] == "client") {
      if (sdl || t ~ /^(game|engine|adsdk|backends|apps|net\/server)\//) bad("the client includes neither the game, the engine, the server nor a backend")
    } else if (from[1] == "net" && from[2] == "server") {
      if (sdl || t ~ /^(game|engine|adsdk|backends|apps|net\/client)\//) bad("the server shares only net/protocol with the client")
    }
  }
  END {
    if (n) { printf "%d include(s) point the wrong way\n", n; exit 1 }
    print "layers: every include points down"
  }'
