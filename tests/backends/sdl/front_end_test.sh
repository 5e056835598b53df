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
wait_for_log "first frame drawn" 20

wait_for_screen title 10 "${title_looks[@]}"
click_ui -180 -250
wait_for_log 'Loading scene "AboutScene"' 10
wait_for_screen about 10 "${about_looks[@]}"
xdotool key --window "$wid" Escape
wait_for_log 'Loading scene "TitleScene"' 10 2
wait_for_screen title-again 10 "${title_looks[@]}"

click_ui 0 -120
wait_for_log 'Loading scene "GameScene"' 10
click_ui 400 322  # the themes control
wait_for_screen themes 10 "${themes_looks[@]}"
click_ui 440 262  # its close control; the panel leaves after 1.2 s
deadline=$((SECONDS + 10))
while :; do
    import -window "$wid" "$work/closing.png" && ! patch_is "$work/closing.png" -244 95 "$RED" && break
    ((SECONDS < deadline)) || fail "the theme selector did not close"
done
rm -f "$work/closing.png"

xdotool key --window "$wid" Escape
wait_for_screen quit 10 "${quit_looks[@]}"
click_ui -110 -50
wait_for_log 'Loading scene "TitleScene"' 10 3
wait_for_screen title-after-game 10 "${title_looks[@]}"

stop_game
grep -q "Missing picture" "$log" && fail "pictures are missing: $(grep -m1 'Missing picture' "$log")"
echo "PASS: title, About and theme selector shown; title -> game -> quit dialog Yes -> title"
