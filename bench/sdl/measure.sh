#!/usr/bin/env bash
# Measures the desktop game under a virtual X server (a measurement, not a test):
#   - time from start to the first drawn frame (the game's own "first frame drawn after N ms", and the
#     wall time of a whole one-frame run), median of five starts;
#   - resident memory (and the heap's share), threads and the download libraries mapped at the title
#     screen; resident memory and threads after the first deal, and whether any OpenGL driver got loaded;
#   - CPU while idle at the bid chooser (10 s of /proc/<pid>/stat);
#   - CPU while the cards fly (the deal, and a played trick) and the frame time (draw + present).
# Targets: first frame < 0.5 s, at most 36 MB resident at the title and 50 MB at the table, idle < 2 %
# of one core.
#
#   bench/sdl/measure.sh [TRICKFOUR_EXE]      (default: build/release/apps/trickfour/trickfour)
#   MEASURE_GL=1 bench/sdl/measure.sh ...      also measures the forced OpenGL renderer for comparison
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$root/build/release/apps/trickfour/trickfour}
exe=$(realpath "$exe")
[[ -x "$exe" ]] || { echo "no trickfour at $exe (build it first: cmake --preset release && cmake --build --preset release)" >&2; exit 2; }

if [[ "${MEASURE_INSIDE:-}" != 1 ]]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "$tool is needed (apt-get install xvfb xdotool)" >&2; exit 2; }
    done
    MEASURE_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" "$(realpath "$0")" "$exe"
fi

work=$(mktemp -d)
trap 'kill -KILL $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=
tck=$(getconf CLK_TCK)
log=$work/game.log

start_game() {
    "$exe" --prefs "$work/prefs.json" "$@" >"$log" 2>&1 &
    pid=$!
}
wait_for_log() {
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        grep -Eq -- "$1" "$log" && return 0
        sleep 0.02
    done
    echo "gave up waiting for \"$1\"" >&2
    tail -n 20 "$log" >&2
    exit 1
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
now_ms() { date +%s%3N; }
# Percent of one core used by the game from (ticks, ms) to now.
cpu_since() { echo "$1 $2 $(cpu_ticks) $(now_ms)" | awk -v tck="$tck" '{ printf "%.2f", ($3 - $1) / tck / (($4 - $2) / 1000) * 100 }'; }
rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$pid/status"; }
gl_loaded() { grep -Eo 'libGLX_mesa[^ ]*|swrast_dri[^ ]*|libLLVM[^ ]*|libGL\.so[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' '; }
stop_game() { kill -TERM "$pid"; wait "$pid" 2>/dev/null; pid=; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "trickfour: $exe"
# 1. Start-up.
internal=() external=()
for i in 1 2 3 4 5; do
    t0=$(now_ms)
    "$exe" --prefs "$work/prefs.json" --frames 1 >"$log" 2>&1
    external+=($(($(now_ms) - t0)))
    internal+=("$(sed -nE 's/.*first frame drawn after ([0-9]+) ms.*/\1/p' "$log")")
done
echo "first frame drawn after:  $(printf '%s\n' "${internal[@]}" | median) ms (median of 5; runs: ${internal[*]})"
echo "a whole one-frame run:    $(printf '%s\n' "${external[@]}" | median) ms (start, first frame, shut down)"
grep -o 'Renderer: .*' "$log"

heap_mb() { awk '/^[0-9a-f]+-[0-9a-f]+ / { heap = ($6 == "[heap]") } heap && /^Rss:/ { kb += $2 } END { printf "%.1f", kb / 1024 }' "/proc/$pid/smaps"; }
libs_of_note() { grep -Eo 'lib(curl|ssl|crypto|nghttp2|ssh|gnutls)[^ /]*\.so[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' '; }

measure_title() {
    start_game
    wait_for_log 'OnInitComplete' 10
    sleep 4  # the ad manager starts, the banner and the launch ad load
    echo "at the title screen:      $(rss_mb) MB resident ($(heap_mb) MB of it heap), $(threads) threads"
    echo "                          download libraries mapped: $(libs_of_note)"
    stop_game
}

measure_table() {
    start_game --scene GameScene "$@"
    wait_for_log 'Loading scene "GameScene"' 10
    local t0 c0
    t0=$(now_ms)
    c0=$(cpu_ticks)
    wait_for_log "Deal 1 dealt" 20
    echo "CPU while the cards are dealt: $(cpu_since "$c0" "$t0") % of one core"
    wait_for_log "Bid chooser open" 20
    echo "after the first deal:     $(rss_mb) MB resident, $(threads) threads; GL driver loaded: $(gl_loaded)"
    [[ -z "$(gl_loaded)" ]] && echo "                          (no OpenGL library mapped)"
    sleep 1  # the chooser finishes sliding in
    t0=$(now_ms)
    c0=$(cpu_ticks)
    while (($(now_ms) - t0 < 10000)); do sleep 0.5; done
    echo "CPU idle at the bid chooser: $(cpu_since "$c0" "$t0") % of one core (10 s)"

    local wid
    wid=$(xdotool search --name '^Trickfour$' | head -n 1)
    xdotool mousemove --window "$wid" 640 412 click 1
    wait_for_log "Your turn \(leading\)" 10
    sleep 1  # the cards finish turning up
    t0=$(now_ms)
    c0=$(cpu_ticks)
    xdotool mousemove --window "$wid" 640 650 mousedown 1 mousemove --window "$wid" 640 610 sleep 0.03 \
        mousemove --window "$wid" 640 500 sleep 0.03 mousemove --window "$wid" 640 400 sleep 0.03 \
        mousemove --window "$wid" 640 340 sleep 0.03 mouseup 1
    wait_for_log "takes the trick" 15
    sleep 0.6  # the trick's cards glide to the winner
    echo "CPU while a trick is played: $(cpu_since "$c0" "$t0") % of one core"
    grep -q "Seat 0 played" "$log" || echo "  (the dragged card was not played; the figure is the bots' play)"
    stop_game
    echo "frame time: $(sed -nE 's/.*Frames: (.*)/\1/p' "$log")"
}

echo
echo "== the title screen =="
measure_title
echo
echo "== the table, with the renderer the game chooses =="
measure_table
if [[ "${MEASURE_GL:-}" == 1 ]]; then
    echo
    echo "== for comparison: OpenGL forced (TRICKFOUR_RENDERER=hardware) =="
    export TRICKFOUR_RENDERER=hardware
    measure_table
    grep -o 'Renderer: .*' "$log"
fi
