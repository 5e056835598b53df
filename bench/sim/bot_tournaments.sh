#!/usr/bin/env bash
# The bot levels' tournaments: whole games on the real match, played by trickfour-sim with --jobs, each
# with the share of games won by seat 0 (95 % Wilson interval) and every seat's mean deal score (95 %
# interval). Seat 0 bids first; seating alone gives each seat about a quarter of the games.
#   bench/sim/bot_tournaments.sh [build/release/apps/trickfour-sim/trickfour-sim] [games] [seed]
set -euo pipefail
sim=${1:-build/release/apps/trickfour-sim/trickfour-sim}
games=${2:-10000}
seed=${3:-1}
jobs=${JOBS:-4}

run() {
    local title=$1 bots=$2
    "$sim" --games "$games" --seed "$seed" --jobs "$jobs" --fast-human --bots "$bots" --json 2>/dev/null |
        python3 -c '
import json, math, sys
title, bots = sys.argv[1], sys.argv[2]
d = json.load(sys.stdin)
n = d["games"]
def wilson(k):
    z, p = 1.96, k / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return f"{100 * p:.2f} % [{100 * (centre - half):.2f}, {100 * (centre + half):.2f}]"
print(f"{title} (--bots {bots}, {n} games)")
print("  games won by seat 0:", wilson(d["wins"][0]))
print("  games won by seats 1-3:", ", ".join(wilson(w) for w in d["wins"][1:]))
means = ", ".join(f"{m:.3f} +/- {h:.3f}" for m, h in zip(d["mean_deal_score"], d["mean_deal_score_ci95"]))
print("  mean deal score by seat:", means)
print("  wall time:", f"{d['"'"'wall_ms_per_game'"'"']:.3f} ms a game")
' "$title" "$bots"
}

run "one Expert against three Steady" expert,steady,steady,steady
run "one Steady against three Expert" steady,expert,expert,expert
run "four Experts" expert,expert,expert,expert
run "four Steady" steady,steady,steady,steady
run "the scripted human (bids 1) against three Experts" expert
run "the scripted human (bids 1) against three Steady" steady
