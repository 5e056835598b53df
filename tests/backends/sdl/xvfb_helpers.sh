# Sourced by desktop_test.sh and front_end_test.sh: the game in a window on a virtual X server,
# watched through its log. The sourcing script sets `exe` and calls make_work_dir; `start_game` writes
# the log to $log in the scratch folder $work and keeps the game's process id in $pid. Every wait polls
# with a deadline.

SKIP=77
# ImageMagick's worker threads crawl on a busy machine; one thread is plenty for a screenshot.
export MAGICK_THREAD_LIMIT=1

fail() {
    echo "FAIL: $*" >&2
    if [[ -n "${log:-}" && -f "$log" ]]; then
        echo "--- game log (last 40 lines) ---" >&2
        tail -n 40 "$log" >&2
    fi
    exit 1
}

# Exits with SKIP (reported as skipped) when one of the tools is missing.
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "SKIP: $tool is not installed (apt-get install xvfb xdotool imagemagick)"
            exit $SKIP
        }
    done
}

# Starts the calling script again, with the same arguments, inside a 1280 x 720 virtual X server;
# returns at once when already inside one. The whole run is cut off after $XVFB_SECONDS (170).
run_under_xvfb() {
    [[ "${XVFB_TEST_INSIDE:-}" == 1 ]] && return 0
    need xvfb-run Xvfb xdotool import convert timeout
    XVFB_TEST_INSIDE=1 exec timeout "${XVFB_SECONDS:-170}" xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$(realpath "$0")" "$@"
}

# Makes the scratch folder, removed on exit together with a game still running. Screenshots (*.png)
# are copied to $keep_shots_in first when that is set.
make_work_dir() {
    work=$(mktemp -d)
    log=$work/game.log
    pid=
    other_pids=()  # helpers started beside the game (a server, a simulator): stopped on exit too
    trap cleanup EXIT
    # An ad's panel would stand over what these tests click and look at: they run with ads off.
    printf '{"ads":{"useAds":false}}\n' >"$work/settings.json"
    export TRICKFOUR_SETTINGS=$work/settings.json
}
cleanup() {
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    for other in "${other_pids[@]}"; do
        kill -0 "$other" 2>/dev/null && kill -KILL "$other" 2>/dev/null && wait "$other" 2>/dev/null
    done
    if [[ -n "${keep_shots_in:-}" ]]; then mkdir -p "$keep_shots_in" && cp "$work"/*.png "$keep_shots_in"/ 2>/dev/null; fi
    rm -rf "$work"
}

start_game() {
    "$exe" --prefs "$work/prefs.json" "$@" >"$log" 2>&1 &
    pid=$!
}

# Sets wid to the game's window.
wait_for_window() {
    wid=$(timeout 60 xdotool search --sync --name '^Trickfour$' | head -n 1)
    [[ -n "$wid" ]] || fail "no Trickfour window within 60 s"
}

# Polls the game log until COUNT lines (default 1) match the extended regular expression, or the
# deadline (seconds) passes. The last look is taken after the deadline, so a stalled test never
# fails on a look taken early.
wait_for_log() {
    local pattern=$1 seconds=$2 count=${3:-1}
    local deadline=$((SECONDS + seconds)) late
    while :; do
        late=$((SECONDS >= deadline))
        (($(grep -Ec -- "$pattern" "$log") >= count)) && return 0
        ((late)) && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for: $pattern"
        sleep 0.1
    done
    local times=
    ((count > 1)) && times=" (${count}x)"
    fail "no log line matching \"$pattern\"$times within ${seconds}s"
}

# Ends the game with SIGTERM and requires a clean exit within 10 s.
stop_game() {
    kill -TERM "$pid"
    local deadline=$((SECONDS + 10))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the game did not end within 10 s of SIGTERM"
        sleep 0.1
    done
    wait "$pid"
    local status=$?
    pid=
    [[ $status -eq 0 ]] || fail "the game ended with status $status"
}

# --- Screens (used after wait_for_window has set wid) ---

# A card grabbed while its hand still glides into place (the cards turn up after the bid) is pulled
# back by that motion and returns to the hand: wait until two looks at the hand in a row are the same.
wait_for_still_hand() {
    local deadline=$((SECONDS + 10)) previous= now
    while ((SECONDS < deadline)); do
        now=$(import -window root -crop 680x190+300+530 +repage rgb:- | md5sum)
        [[ "$now" == "$previous" ]] && return 0
        previous=$now
    done
    fail "the hand did not come to rest within 10 s"
}

# The card of the hand at window column X, dragged out of the hand area to the middle of the table.
drag_card_at() {
    local x=$1
    xdotool mousemove --window "$wid" "$x" 650 mousedown 1 \
        mousemove --window "$wid" "$x" 610 sleep 0.05 mousemove --window "$wid" $(((x + 640) / 2)) 540 sleep 0.05 \
        mousemove --window "$wid" 640 450 sleep 0.05 mousemove --window "$wid" 640 380 sleep 0.05 \
        mousemove --window "$wid" 640 340 sleep 0.05 mouseup 1
}

# The window is 1280 x 720 and so is the canvas, in UI units around the centre with y up.
click_ui() { xdotool mousemove --window "$wid" $((640 + $1)) $((360 - $2)) click 1; }

# Mean colour (0-255 "r g b") of a 40 x 24 patch centred on a UI point of a screenshot.
patch() {
    convert "$1" -crop 40x24+$((640 + $2 - 20))+$((360 - $3 - 12)) +repage -scale '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# True when the patch's colour satisfies an awk condition on r, g and b.
patch_is() {
    local rgb
    rgb=$(patch "$1" "$2" "$3") || return 1
    awk -v c="$rgb" "BEGIN { split(c, v, \" \"); r = v[1]; g = v[2]; b = v[3]; exit !($4) }"
}

GREEN='g > r + 30 && g > b + 20'
BLUE='b > r + 40 && b > g'
RED='r > g + 60 && r > b + 40'
PURPLE='r > g + 30 && b > g + 30'
NAVY='b > g && b > r'
EMERALD='g > r + 10 && g > b + 30'

# True when every "x y condition" triple holds on the screenshot FILE.
screen_shows() {
    local file=$1
    shift
    while (($# >= 3)); do
        patch_is "$file" "$1" "$2" "$3" || return 1
        shift 3
    done
}

# Takes screenshots of the window as NAME.png until `CHECK NAME.png ARGS...` holds, or fails once a
# screenshot taken after the deadline (seconds) still does not. On a loaded machine one screenshot
# and its checks can take seconds: what counts is when a screenshot was taken, never how many were.
wait_for_shot() {
    local name=$1 seconds=$2 check=$3
    shift 3
    local deadline=$((SECONDS + seconds)) file=$work/$name.png late started=$SECONDS shots=0
    while :; do
        late=$((SECONDS >= deadline))
        if import -window "$wid" "$file" 2>/dev/null; then
            ((++shots))
            "$check" "$file" "$@" && return 0
        fi
        ((late)) && break
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for the $name screen"
    done
    shot_report="$shots screenshots in $((SECONDS - started))s"
    return 1
}

# Takes screenshots until every "x y condition" triple holds on one of them; the last one is kept
# as NAME.png. Fails when one taken after the deadline (seconds) still does not show the screen.
wait_for_screen() {
    local name=$1 seconds=$2
    shift 2
    wait_for_shot "$name" "$seconds" screen_shows "$@" && { echo "screen $name: shown"; return 0; }
    local report= args=("$@")
    for ((i = 0; i < ${#args[@]}; i += 3)); do
        report+=" (${args[i]},${args[i + 1]})=[$(patch "$work/$name.png" "${args[i]}" "${args[i + 1]}")]"
    done
    fail "the $name screen was not shown within ${seconds}s ($shot_report):$report"
}
