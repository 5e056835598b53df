#!/usr/bin/env bash
# The desktop game meets three simulated devices at a real room server, on a virtual X server:
#   online_test.sh GAME SERVER SIM [SHOTS_DIR]
# The window makes the room and waits; trickfour-sim's three devices join it; everyone is seated
# and the window (the room's owner) deals. The window bids with its chooser and drags a card onto
# the table; the plays of the other seats that follow arrive from the devices through the server,
# and nothing falls back to a local game. Exits 77 (skipped) without xvfb-run, xdotool or ImageMagick.
set -uo pipefail

exe=${1:?trickfour executable}
server_exe=${2:?trickfour-server executable}
sim_exe=${3:?trickfour-sim executable}
keep_shots_in=${4:-}

source "$(dirname "$(realpath "$0")")/xvfb_helpers.sh"

for program in "$exe" "$server_exe" "$sim_exe"; do
    [[ -x "$program" ]] || fail "no executable at $program"
done
run_under_xvfb "$@"
make_work_dir

# The server on a free loopback port, read back from its log.
"$server_exe" --listen 127.0.0.1:0 --threads 2 >"$work/server.log" 2>&1 &
other_pids+=($!)
port=
deadline=$((SECONDS + 20))
while [[ -z "$port" ]] && ((SECONDS < deadline)); do
    port=$(sed -nE 's/.*listening on 127\.0\.0\.1:([0-9]+) .*/\1/p' "$work/server.log")
    [[ -n "$port" ]] || sleep 0.05
done
[[ -n "$port" ]] || fail "the server did not say where it listens: $(cat "$work/server.log")"

start_game --server "127.0.0.1:$port"
wait_for_window
wait_for_log "first frame drawn" 60
# Play, at (0, -120): the window connects, finds no room, makes one and waits in it.
click_ui 0 -120
wait_for_log "Online: in room TeskRoom[0-9a-f]{16} as member 1 \(1 of 4 members\)" 20
import -window "$wid" "$work/wait.png" 2>/dev/null

"$sim_exe" --online --devices 3 --server "127.0.0.1:$port" --games 1 --fast-human >"$work/sim.log" 2>&1 &
other_pids+=($!)
wait_for_log "Online: seated; members 1 \(you\), [234] \(left\), [234] \(top\), [234] \(right\); the owner is member 1" 20
wait_for_log "Deal 1 dealt" 20
wait_for_log "Bid chooser open" 20
# The chooser's Bid button, at (0, -52).
click_ui 0 -52
wait_for_log "Seat 0 bids [0-9]+" 10
wait_for_log "Your turn" 30

# The window's turn: cards from the middle outwards until one is taken (the others may not follow
# the suit led) while the turn lasts.
played="Seat 0 played the .* into its turn"
wait_for_still_hand
for x in 640 600 680 560 720 520 760 480 800; do
    drag_card_at "$x"
    deadline=$((SECONDS + 1))
    while ((SECONDS < deadline)) && ! grep -Eq -- "$played" "$log"; do sleep 0.1; done
    grep -Eq -- "$played" "$log" && break
done
wait_for_log "$played" 10
line=$(grep -Em1 -- "$played" "$log")
secs=$(sed -E 's/.* ([0-9.]+) s into its turn.*/\1/' <<<"$line")
# The turn runs out after 9 s and then a card is played for the human: well before that it was the drag.
awk -v s="$secs" 'BEGIN { exit !(s < 8) }' || fail "the card was played only after $secs s: the turn ran out"
echo "human played: ${line#*] }"

# Whatever the other three seats play from here on comes from the devices.
plays_before=$(grep -Ec "Seat [123] played" "$log")
wait_for_log "Seat [123] played" 30 $((plays_before + 3))
wait_for_log "takes the trick" 30
import -window "$wid" "$work/trick.png" 2>/dev/null
grep -E "Online: .*(locally|refused|lost)" "$log" && fail "the window left the online game"
kill -0 "${other_pids[1]}" 2>/dev/null || fail "the simulator ended: $(cat "$work/sim.log")"
stop_game
echo "PASS: the window met three simulated devices at the server, was seated, dealt, and its dragged card was followed by theirs"
