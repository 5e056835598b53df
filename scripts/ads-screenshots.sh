#!/usr/bin/env bash
# Screenshots of where the simulated ads go, in a real window on a virtual X server: the app-open ad
# at launch, the title with the banner, the banner over the table, "Loading Ad..." after the first
# deal, the interstitial, and the scoreboard after its close. Needs xvfb-run, xdotool and ImageMagick.
# Plays one deal with the human's turns timing out (about three minutes).
#
#   scripts/ads-screenshots.sh [GAME_EXECUTABLE] [OUT_DIR]
set -u
exe=$(realpath "${1:-build/debug/apps/trickfour/trickfour}")
out=$(realpath -m "${2:-ads-screenshots}")
if [[ "${ADS_SHOTS_INSIDE:-}" != 1 ]]; then
    for tool in xvfb-run xdotool import; do command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }; done
    ADS_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$(realpath "$0")" "$exe" "$out"
fi
mkdir -p "$out"
work=$(mktemp -d)
trap '[[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# The launch app-open ad needs a frequency of 1 or 2; only the primary provider fills, its ads count 8 s.
cat >"$work/settings.json" <<'JSON'
{"ads":{"interstitialLaunchFrequncy":1,
        "simulated":{"primary":{"showSeconds":8},"second":{"fill":0},"third":{"fill":0}}}}
JSON
export TRICKFOUR_SETTINGS=$work/settings.json
"$exe" --prefs "$work/prefs.json" --width 1280 --height 720 >"$work/game.log" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Trickfour$' | head -n 1)
[[ -n "$wid" ]] || { echo "no window" >&2; exit 1; }
wait_log() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do grep -q -- "$1" "$work/game.log" && return 0; sleep 0.2; done
    echo "no \"$1\" in the log within $2 s" >&2
    exit 1
}
shot() { import -window root "$out/$1.png"; echo "$out/$1.png"; }
wait_log "Showing appopen on launch" 20; sleep 1.5; shot app-open-at-launch
sleep 8; shot title-with-banner
xdotool mousemove --window "$wid" 640 480 click 1   # Play
wait_log "Bid chooser open" 20; sleep 1
xdotool mousemove --window "$wid" 640 413 click 1   # Bid
sleep 3; shot banner-over-table
wait_log "Adhelper\$" 400; sleep 0.5; shot loading-ad
sleep 2.5; shot interstitial-before-scoreboard
wait_log "onInterstitialClosed" 20; sleep 1; shot scoreboard-after-interstitial
cp "$work/game.log" "$out/game.log"
