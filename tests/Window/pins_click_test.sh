#!/usr/bin/env bash
# Plays the first coin puzzle board with the mouse in a real window on a virtual display (Xvfb):
# clicks the handles of pins A, C and B, then the final pop-up's Collect, and checks the payout.
set -u
skirmish="$1"
source "$(dirname "$0")/window_common.sh"

# Window pixels of the default 540 x 960 window: the puzzle's camera shows 60 pixels a board unit
# around (0, 0.4); the handles of the first board are at (-4.2, 1.4), (4.2, -3.3) and (-4.2, -0.6).
xvfb-run -a -s "-screen 0 1024x1024x24" bash -c '
  skirmish="$1"; log="$2"; preload="$3"
  env ${preload:+LD_PRELOAD="$preload"} "$skirmish" demo pins --board 1 --window --frames 3600 >"$log" 2>&1 &
  game=$!
  window="$(timeout 30 xdotool search --sync --name "^Skirmish$" | head -n 1)"
  if [ -z "$window" ]; then echo "no window appeared"; kill "$game"; exit 3; fi
  sleep 1
  click() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.1; xdotool click 1; }
  click 18 420; sleep 2.5
  click 522 702; sleep 2
  click 18 540
  for _ in $(seq 100); do grep -q "final pop-up" "$log" && break; sleep 0.1; done
  sleep 0.5
  click 270 525
  for _ in $(seq 50); do grep -q "payout" "$log" && break; sleep 0.1; done
  xdotool key Escape
  wait "$game"
' _ "$skirmish" "$log" "$preload"
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then echo "the game under Xvfb ended with status $status"; exit 1; fi
grep -Eq "payout: [1-9][0-9]* battle coins" "$log" || { echo "the clicks did not play the board to a payout"; exit 1; }
echo "puzzle click test passed"
