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

# Takes screenshots until every "x y condition" triple holds on one of them (or the deadline passes);
# the last one is kept as NAME.png.
wait_for_screen() {
    local name=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds)) file=$work/$name.png ok
    while ((SECONDS < deadline)); do
        import -window "$wid" "$file" 2>/dev/null || continue
        ok=1
        local args=("$@")
        for ((i = 0; i < ${#args[@]}; i += 3)); do
            patch_is "$file" "${args[i]}" "${args[i + 1]}" "${args[i + 2]}" || { ok=0; break; }
        done
        ((ok)) && { echo "screen $name: shown"; return 0; }
    done
    local report=
    for ((i = 0; i < ${#args[@]}; i += 3)); do
        report+=" (${args[i]},${args[i + 1]})=[$(patch "$file" "${args[i]}" "${args[i + 1]}")]"
    done
    fail "the $name screen was not shown within ${seconds}s:$report"
}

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
