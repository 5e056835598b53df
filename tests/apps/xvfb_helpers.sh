# Sourced by desktop_test.sh and front_end_test.sh: the game in a window on a virtual X server,
# watched through its log. The sourcing script sets `exe` and calls make_work_dir; `start_game` writes
# the log to $log in the scratch folder $work and keeps the game's process id in $pid. Every wait polls
# with a deadline.

SKIP=77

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
# returns at once when already inside one.
run_under_xvfb() {
    [[ "${XVFB_TEST_INSIDE:-}" == 1 ]] && return 0
    need xvfb-run Xvfb xdotool import convert timeout
    XVFB_TEST_INSIDE=1 exec timeout 150 xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
        "$(realpath "$0")" "$@"
}

# Makes the scratch folder, removed on exit together with a game still running. Screenshots (*.png)
# are copied to $keep_shots_in first when that is set.
make_work_dir() {
    work=$(mktemp -d)
    log=$work/game.log
    pid=
    trap cleanup EXIT
    # An ad's panel would stand over what these tests click and look at: they run with ads off.
    printf '{"ads":{"useAds":false}}\n' >"$work/settings.json"
    export TRICKFOUR_SETTINGS=$work/settings.json
}
cleanup() {
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    if [[ -n "${keep_shots_in:-}" ]]; then mkdir -p "$keep_shots_in" && cp "$work"/*.png "$keep_shots_in"/ 2>/dev/null; fi
    rm -rf "$work"
}

start_game() {
    "$exe" --prefs "$work/prefs.json" "$@" >"$log" 2>&1 &
    pid=$!
}

# Sets wid to the game's window.
wait_for_window() {
    wid=$(timeout 20 xdotool search --sync --name '^Trickfour$' | head -n 1)
    [[ -n "$wid" ]] || fail "no Trickfour window within 20 s"
}

# Polls the game log until COUNT lines (default 1) match the extended regular expression, or the
# deadline (seconds) passes.
wait_for_log() {
    local pattern=$1 seconds=$2 count=${3:-1}
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        (($(grep -Ec -- "$pattern" "$log") >= count)) && return 0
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
