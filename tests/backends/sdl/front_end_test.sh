#!/usr/bin/env bash
# The front end in a real window on a virtual X server, driven with xdotool:
#   front_end_test.sh EXE [SHOTS_DIR]
# screenshots of the title screen, the About screen and the open theme selector, each checked by the
# colours of the controls only that screen shows, then title -> game -> back key -> quit dialog Yes ->
# title. Screenshots are kept in SHOTS_DIR when given. Exits 77 (reported as skipped) when xvfb-run,
# xdotool or ImageMagick is missing. Every wait polls with a deadline; none waits a fixed time.
set -uo pipefail

exe=${1:?trickfour executable}
keep_shots_in=${2:-}

source "$(dirname "$(realpath "$0")")/xvfb_helpers.sh"

[[ -x "$exe" ]] || fail "no executable at $exe"
run_under_xvfb "$@"
make_work_dir

# Title: Play (0, -120), green; About (-180, -250) blue; Rate us (60, -250) orange; felt behind.
title_looks=(0 -120 "$GREEN" -180 -250 "$BLUE" 0 40 'g > b')
# About: the studio links (-130, -100) blue and (130, -100) purple on the navy panel.
about_looks=(-130 -100 "$BLUE" 130 -100 "$PURPLE" 0 30 "$NAVY")
# Theme selector: the card-back tiles back1 (-366, 95) royal blue, back2 (-244, 95) crimson,
# back3 (-122, 95) emerald.
themes_looks=(-366 95 "$BLUE" -244 95 "$RED" -122 95 "$EMERALD")
# Quit dialog: Yes (-110, -50) green, No (110, -50) red.
quit_looks=(-110 -50 "$GREEN" 110 -50 "$RED")

export TRICKFOUR_SETTINGS=$work/settings.json
start_game
wait_for_window
wait_for_log "first frame drawn" 60

wait_for_screen title 30 "${title_looks[@]}"
click_ui -180 -250
wait_for_log 'Loading scene "AboutScene"' 30
wait_for_screen about 30 "${about_looks[@]}"
xdotool key --window "$wid" Escape
wait_for_log 'Loading scene "TitleScene"' 30 2
wait_for_screen title-again 30 "${title_looks[@]}"

click_ui 0 -120
wait_for_log 'Loading scene "GameScene"' 30
click_ui 400 322  # the themes control
wait_for_screen themes 30 "${themes_looks[@]}"
click_ui 440 262  # its close control; the panel leaves after 1.2 s
selector_gone() { ! patch_is "$1" -244 95 "$RED"; }
wait_for_shot closing 30 selector_gone || fail "the theme selector did not close within 30s ($shot_report)"
rm -f "$work/closing.png"

xdotool key --window "$wid" Escape
wait_for_screen quit 30 "${quit_looks[@]}"
click_ui -110 -50
wait_for_log 'Loading scene "TitleScene"' 30 3
wait_for_screen title-after-game 30 "${title_looks[@]}"

stop_game
grep -q "Missing picture" "$log" && fail "pictures are missing: $(grep -m1 'Missing picture' "$log")"
echo "PASS: title, About and theme selector shown; title -> game -> quit dialog Yes -> title"
