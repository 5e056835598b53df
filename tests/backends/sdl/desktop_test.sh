#!/usr/bin/env bash
# The desktop game in a real window on a virtual X server, driven with xdotool.
#   desktop_test.sh play EXE        start, screenshot the title, Play, bid, drag a card of the hand onto
#                                   the table and see in the log that the human's card was played
#   desktop_test.sh bad-assets EXE  damaged pictures and a missing asset folder: messages, no crash
#   desktop_test.sh seed EXE        each start draws with a new random seed (so guest names, avatars and
#                                   bots differ from one start to the next), --seed repeats a given one
#   desktop_test.sh no-display EXE  no display at all: a clear message and exit code 1
#   desktop_test.sh scenes EXE      --scene with an unknown name lists the scene names, so does --help
#   desktop_test.sh replay EXE      --seed with --fixed-step draws the same frame on every run (another
#                                   seed another one); --autoplay plays the human seat by itself
#   desktop_test.sh installed EXE BUILD_DIR
#                                   cmake --install into a scratch prefix: program, assets, menu entry
#                                   and icon in place, and the installed game finds its assets
# Exits 77 (reported as skipped) when xvfb-run, xdotool or ImageMagick is missing. Every wait polls
# with a deadline; nothing waits a fixed time to synchronise.
set -uo pipefail

mode=${1:?mode}
exe=${2:?trickfour executable}
build=${3:-}

source "$(dirname "$(realpath "$0")")/xvfb_helpers.sh"

[[ -x "$exe" ]] || fail "no executable at $exe"

if [[ "$mode" == no-display ]]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$exe" --frames 1 2>&1)
    status=$?
    [[ $status -eq 1 ]] || fail "exit status $status without a display (expected 1): $out"
    grep -q "xvfb-run -a trickfour" <<<"$out" || fail "the message does not tell how to run under Xvfb: $out"
    grep -q "trickfour-sim" <<<"$out" || fail "the message does not name the headless runner: $out"
    echo "PASS: no display -> $(head -n 1 <<<"$out")"
    exit 0
fi

if [[ "$mode" == scenes ]]; then
    # Both answers come before any window is opened, so no display is needed.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$exe" --scene Nowhere 2>&1)
    status=$?
    [[ $status -ne 0 ]] || fail "an unknown scene was accepted: $out"
    grep -q 'no scene named "Nowhere"' <<<"$out" || fail "the message does not name the unknown scene: $out"
    for name in TitleScene GameScene AboutScene; do
        grep -q "$name" <<<"$out" || fail "the message does not list $name: $out"
    done
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$exe" --help 2>&1) || fail "--help failed: $help"
    grep -- '--scene' <<<"$help" | grep -q 'TitleScene, GameScene, AboutScene' ||
        fail "--help does not list the scenes: $help"
    echo "PASS: unknown scene -> $(grep -m1 'no scene' <<<"$out")"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$exe" --seed 3 --server 127.0.0.1:7450 2>&1)
    [[ $? -ne 0 ]] || fail "a seeded game accepted a room server: $out"
    grep -q -- '--seed excludes --server' <<<"$out" || fail "the message does not name the clash: $out"
    echo "PASS: --seed with --server -> $(head -n 1 <<<"$out")"
    exit 0
fi

run_under_xvfb "$@"
make_work_dir

if [[ "$mode" == replay ]]; then
    # Frame 45 is mid-deal: cards in flight, turned and scaled.
    seeded_shot() {
        "$exe" --prefs "$work/prefs-$1.json" --scene GameScene --seed "$2" --fixed-step --frames 45 \
            --screenshot "$work/$1.png" >"$log" 2>&1 || fail "the seeded run $1 failed"
    }
    seeded_shot first 7
    seeded_shot again 7
    seeded_shot other 8
    same=$(compare -metric AE "$work/first.png" "$work/again.png" null: 2>&1)
    [[ "$same" == 0 ]] || fail "two runs with --seed 7 drew different frames ($same pixels differ)"
    differ=$(compare -metric AE "$work/first.png" "$work/other.png" null: 2>&1)
    [[ "$differ" =~ ^[0-9]+$ ]] && ((differ > 1000)) || fail "seeds 7 and 8 drew the same frame ($differ)"
    echo "PASS: --seed 7 twice: the same frame; --seed 8: $differ pixels differ"
    start_game --scene GameScene --seed 7 --fixed-step --autoplay
    wait_for_log "Seat 0 bids" 60
    wait_for_log "Seat 0 played .* into its turn" 90
    stop_game
    echo "PASS: --autoplay: $(grep -m1 -o 'Seat 0 played.*' "$log")"
    exit 0
fi

# A frame that shows something: the standard deviation of its pixels is well above a flat fill's.
check_not_blank() {
    local file=$1
    [[ -f "$file" ]] || import -window root "$file" || fail "could not take a screenshot"
    local sd
    sd=$(convert "$file" -colorspace Gray -format '%[fx:standard_deviation]' info:) || fail "could not read $file"
    awk -v sd="$sd" 'BEGIN { exit !(sd > 0.04) }' || fail "$file looks blank (standard deviation $sd)"
    echo "screenshot $(basename "$file"): standard deviation $sd"
}

# Runs the game to its end and requires exit status 0; WHAT says in which case.
run_game_to_end() {
    local what=$1
    shift
    start_game "$@"
    wait "$pid"
    local status=$?
    pid=
    [[ $status -eq 0 ]] || fail "exit status $status $what"
}

if [[ "$mode" == bad-assets ]]; then
    # A copy of the asset folder with damaged pictures: cut short, and not a picture at all.
    src=$(dirname "$exe")/../../assets
    [[ -f "$src/manifest.txt" ]] || fail "no generated assets at $src"
    cp -r "$src" "$work/assets"
    head -c 100 "$src/Title/background.png" >"$work/assets/Title/background.png"
    printf '\x89PNG\r\n\x1a\n%s' "garbage that only starts like a picture" >"$work/assets/Title/logo.png"
    run_game_to_end "with damaged pictures" --assets "$work/assets" --frames 20 --screenshot "$work/damaged.png"
    grep -q 'Could not load picture "Title/background"' "$log" || fail "no message about the damaged picture"
    grep -q 'Could not load picture "Title/logo"' "$log" || fail "no message about the fake picture"
    [[ -s "$work/damaged.png" ]] || fail "no screenshot with damaged pictures"

    run_game_to_end "without assets" --assets "$work/no-such-folder" --frames 5
    grep -q "is not a folder" "$log" || fail "no message about the missing asset folder"
    grep -q "runs with empty pictures" "$log" || fail "no message that pictures stay empty"
    # The message names the folder the game's own pictures are in, not folders it never looked in.
    grep -q "no game assets found" "$log" && fail "the message says no assets were found: $(grep -m1 'assets' "$log")"
    grep -q "the game's own are in .*assets" "$log" || fail "the message does not say where the game's pictures are"
    echo "PASS: damaged and missing assets are reported and the game still runs"
    exit 0
fi

if [[ "$mode" == seed ]]; then
    seed_of_run() {
        run_game_to_end "with $*" --frames 2 "$@"
        sed -nE 's/.*Random seed ([0-9]+) .*/\1/p' "$log"
    }
    first=$(seed_of_run)
    second=$(seed_of_run)
    [[ -n "$first" && -n "$second" ]] || fail "no random seed in the log"
    [[ "$first" != "$second" ]] || fail "two starts drew with the same seed $first"
    given=$(seed_of_run --seed 1234567)
    [[ "$given" == 1234567 ]] || fail "--seed 1234567 gave the seed \"$given\""
    echo "PASS: seeds $first and $second at two starts, --seed 1234567 kept"
    exit 0
fi

if [[ "$mode" == installed ]]; then
    [[ -d "$build" ]] || fail "no build folder given"
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed: $(tail -5 "$work/install.log")"
    for f in bin/trickfour share/trickfour/assets/manifest.txt share/applications/trickfour.desktop \
        share/icons/hicolor/256x256/apps/trickfour.png; do
        [[ -s "$prefix/$f" ]] || fail "$f was not installed"
    done
    grep -qx "Exec=$prefix/bin/trickfour" "$prefix/share/applications/trickfour.desktop" ||
        fail "the menu entry does not start the installed program: $(grep Exec "$prefix/share/applications/trickfour.desktop")"
    grep -qx "Icon=trickfour" "$prefix/share/applications/trickfour.desktop" || fail "the menu entry names no icon"
    # From another folder, with nothing pointing at the assets: the program finds its own.
    (cd "$work" && env -u TRICKFOUR_ASSETS "$prefix/bin/trickfour" --prefs "$work/prefs.json" --frames 3 \
        --screenshot "$work/installed.png") >"$log" 2>&1 || fail "the installed game failed"
    grep -q "no game assets found" "$log" && fail "the installed game did not find its assets"
    grep -q "Missing picture" "$log" && fail "the installed game misses pictures"
    check_not_blank "$work/installed.png"
    echo "PASS: installed program, assets, menu entry and icon; the installed game finds its assets"
    exit 0
fi

[[ "$mode" == play ]] || fail "unknown mode $mode"

start_game
wait_for_window
wait_for_log "first frame drawn after [0-9]+ ms" 20
grep -q "Renderer: software" "$log" || fail "a virtual X server has no GPU: the software renderer should be chosen"
check_not_blank "$work/title.png"

# The window is 1280 x 720, the canvas 1280 x 720 UI units around the centre: Play sits at (0, -120).
xdotool mousemove --window "$wid" 640 480 click 1
wait_for_log "Deal 1 dealt" 20
wait_for_log "Bid chooser open" 20
check_not_blank "$work/table.png"

# The bid chooser's Bid button, at (0, -52): bid what the slider shows.
xdotool mousemove --window "$wid" 640 412 click 1
wait_for_log "Seat 0 bids [0-9]+" 10
wait_for_log "Your turn \(leading\)" 20

# The middle card, dragged once the hand is still; again while the turn lasts if the card came back.
played="Seat 0 played the .* into its turn"
for attempt in 1 2 3; do
    wait_for_still_hand
    drag_card_at 640
    deadline=$((SECONDS + 2))
    while ((SECONDS < deadline)) && ! grep -Eq -- "$played" "$log"; do sleep 0.1; done
    grep -Eq -- "$played" "$log" && break
    echo "attempt $attempt: the card went back to the hand"
done
wait_for_log "$played" 10
line=$(grep -Em1 "Seat 0 played the .* into its turn" "$log")
secs=$(sed -E 's/.* ([0-9.]+) s into its turn.*/\1/' <<<"$line")
# The turn runs out after 9 s and then a card is played for the human: well before that it was the drag.
awk -v s="$secs" 'BEGIN { exit !(s < 8) }' || fail "the card was played only after $secs s: the turn ran out"
grep -q "onCardDroppedByPlayer.*ignored" "$log" && fail "the drop was refused"
echo "human played: ${line#*] }"
wait_for_log "Seat 3 played" 10
check_not_blank "$work/played.png"

stop_game
grep -q "Frames: [0-9]+ drawn" -E "$log" || fail "no frame statistics at exit"
echo "PASS: title, table and the human's card played by dragging"
