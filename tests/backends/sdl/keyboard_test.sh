#!/usr/bin/env bash
# Keyboard play in a real window on a virtual X server:
#   keyboard_test.sh EXE [trick|game] [SHOTS_DIR]
# First the title screen's Statistics panel is opened with the mouse, checked by its colours in a
# screenshot and closed with Escape. From there on only keys (xdotool key) are sent: Enter on the
# title screen plays, and a steady "2 Left Return" answers the bid chooser with 2 and plays the last
# playable card of each turn; pressed at other times these keys must do nothing. "trick" (the default)
# stops after two tricks; "game" plays the whole game (about five minutes) and then checks the stored
# statistics: one game, five deals. Exits 77 (skipped) without xvfb-run, xdotool or ImageMagick.
set -uo pipefail

exe=${1:?trickfour executable}
mode=${2:-trick}
keep_shots_in=${3:-}
[[ $mode == trick || $mode == game ]] || { echo "usage: $0 EXE [trick|game] [SHOTS_DIR]" >&2; exit 2; }

source "$(dirname "$(realpath "$0")")/xvfb_helpers.sh"

[[ -x "$exe" ]] || fail "no executable at $exe"
[[ $mode == game ]] && export XVFB_SECONDS=600
run_under_xvfb "$@"
make_work_dir

# Title: Play (0, -120) green, the bot level (-150, -10) blue, Statistics (150, -10) purple.
title_looks=(0 -120 "$GREEN" -150 -10 "$BLUE" 150 -10 "$PURPLE")
# Statistics: Reset (-130, -220) red and Close (130, -220) green on the navy panel (0, 100).
statistics_looks=(-130 -220 "$RED" 130 -220 "$GREEN" 0 100 "$NAVY")

export TRICKFOUR_SETTINGS=$work/settings.json
start_game
wait_for_window
wait_for_log "first frame drawn" 60

wait_for_screen title 30 "${title_looks[@]}"
click_ui 150 -10
wait_for_screen statistics 30 "${statistics_looks[@]}"
xdotool key --window "$wid" Escape
wait_for_screen title-again 30 "${title_looks[@]}"

xdotool key --window "$wid" Return
wait_for_log 'Loading scene "GameScene"' 30
if [[ $mode == game ]]; then
    done_pattern='isGameFinished: True' seconds=540 count=1
else
    done_pattern='takes the trick' seconds=60 count=2
fi
deadline=$((SECONDS + seconds))
shot_taken=0
while (($(grep -Ec -- "$done_pattern" "$log") < count)); do
    ((SECONDS < deadline)) || fail "no \"$done_pattern\" (${count}x) within ${seconds}s of key presses"
    kill -0 "$pid" 2>/dev/null || fail "the game ended while it was being played"
    xdotool key --window "$wid" 2 Left
    # One screenshot of a chosen card lifted out of the hand, once the human has a turn.
    if ((!shot_taken)) && grep -q "Keyboard bid" "$log"; then
        import -window "$wid" "$work/chosen-card.png" 2>/dev/null && shot_taken=1
    fi
    xdotool key --window "$wid" Return
    sleep 0.25
done
import -window "$wid" "$work/$mode-end.png" 2>/dev/null
stop_game
plays=$(grep -c "Keyboard play: " "$log")
bids=$(grep -c "Keyboard bid" "$log")
((bids >= 1 && plays >= 2)) || fail "the keys made $bids bids and $plays plays"

if [[ $mode == game ]]; then
    stored() { grep -Eo "\"$1\": *-?[0-9]+" "$work/prefs.json" | grep -Eo -- '-?[0-9]+$'; }
    [[ $(stored statGamesPlayed) == 1 ]] || fail "the statistics do not count the game: $(cat "$work/prefs.json")"
    deals=$(( $(stored statBidsExact || echo 0) + $(stored statBidsBeaten || echo 0) + $(stored statBidsMissed || echo 0) ))
    [[ $deals == 5 ]] || fail "the statistics count $deals deals, not 5"
    ((bids == 5 && plays == 65)) || fail "the keys made $bids bids and $plays plays, not 5 and 65"
fi
echo "PASS: Statistics panel shown; the $mode played from the keyboard alone"
