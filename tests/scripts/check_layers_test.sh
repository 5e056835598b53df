#!/usr/bin/env bash
# scripts/check-layers.sh against small trees: a tree whose includes all point down passes, and each
# include below that points the wrong way fails it, naming the file and the line.
#   check_layers_test.sh CHECKER
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree with one source per layer, each including what it may.
clean_tree() {
  rm -rf "$work/tree" && mkdir -p "$work/tree" && cd "$work/tree"
  put() { mkdir -p "$(dirname "$1")" && printf '%s\n' "${@:2}" >"$1"; }
  put game/cards/card.h '#pragma once' '#include <vector>' '#include "engine/core/component.h"'
  put game/rules/seat.h '#include "game/cards/card.h"'
  put game/table/drag.h '#include "game/rules/seat.h"' '#include "game/cards/card.h"'
  put game/themes/theme.h '#include "game/table/drag.h"'
  put game/frontend/dialog.h '#include "game/themes/theme.h"'
  put game/match/controller.h '#include "game/frontend/dialog.h"'
  put game/online/match.cpp '#include "game/match/controller.h"' '#include "net/client/client.h"'
  put game/ads/manager.cpp '#include "game/frontend/dialog.h"' '#include "adsdk/primary_sdk.h"'
  put game/scenes/build.cpp '#include "game/online/match.h"' '#include "game/ads/manager.h"' '#include "adsdk/sim/host.h"'
  put engine/core/world.cpp '#include "engine/core/world.h"' '#include <spdlog/spdlog.h>'
  put backends/sdl/window.cpp '#include <SDL.h>' '#include "engine/app/app.h"'
  put adsdk/sim/host.cpp '#include "engine/ui/sprite.h"'
  put net/protocol/frame.cpp '#include "net/protocol/frame.h"'
  put net/client/client.cpp '#include "net/protocol/frame.h"' '#include <asio/io_context.hpp>'
  put net/server/room.cpp '#include "net/protocol/frame.h"' '#include <asio/ip/tcp.hpp>'
  put tests/game/match_test.cpp '#include "game/scenes/build.h"' '#include <SDL.h>'
  git init -q . && git add -A
}

clean_tree
out=$("$checker" "$work/tree") || { echo "a tree whose includes point down failed:"; echo "$out"; exit 1; }

fails=0
# file | include line that must be refused
while IFS='|' read -r file line; do
  clean_tree
  printf '%s\n' "$line" >>"$file"
  git add -A
  if out=$("$checker" "$work/tree" 2>&1); then
    echo "not caught: $file with $line"; fails=$((fails + 1))
  elif ! grep -q "^$file:" <<<"$out"; then
    echo "caught without naming $file: $out"; fails=$((fails + 1))
  fi
done <<'CASES'
game/match/controller.h|#include <SDL.h>
game/rules/seat.h|#include <asio/io_context.hpp>
game/table/drag.h|#include "backends/sdl/window.h"
game/online/match.cpp|#include "net/server/room.h"
game/match/controller.h|#include "net/client/client.h"
game/rules/seat.h|#include "adsdk/primary_sdk.h"
engine/core/world.cpp|#include "game/cards/card.h"
engine/core/world.cpp|#include "net/protocol/frame.h"
engine/core/world.cpp|#include <SDL.h>
engine/core/world.cpp|#include <asio/ip/tcp.hpp>
backends/sdl/window.cpp|#include "game/match/controller.h"
adsdk/sim/host.cpp|#include "game/ads/manager.h"
net/protocol/frame.cpp|#include "engine/core/world.h"
net/protocol/frame.cpp|#include "net/client/client.h"
net/protocol/frame.cpp|#include <asio/io_context.hpp>
net/client/client.cpp|#include "game/online/match.h"
net/server/room.cpp|#include "game/cards/card.h"
net/server/room.cpp|#include "net/client/client.h"
net/server/room.cpp|#include "backends/headless/app.h"
game/cards/card.h|#include "game/rules/seat.h"
game/rules/seat.h|#include "game/table/drag.h"
game/rules/seat.h|#include "game/match/controller.h"
game/table/drag.h|#include "game/match/controller.h"
game/themes/theme.h|#include "game/frontend/dialog.h"
game/match/controller.h|#include "game/online/match.h"
game/online/match.cpp|#include "game/ads/manager.h"
game/ads/manager.cpp|#include "game/online/match.h"
game/match/controller.h|#include "game/scenes/build.h"
game/frontend/dialog.h|#include "game/other/thing.h"
CASES
[[ $fails == 0 ]] || { echo "$fails wrong include(s) passed"; exit 1; }
echo "check-layers: the clean tree passes, every wrong include fails"
