#!/usr/bin/env bash
# Plays the arcade demo in a real window on a virtual display (Xvfb): a mouse drag in the lower
# part of the window is the on-screen joystick, which walks the character up and to the left to
# the blue mine (the tutorial's first step); a click on the BOOK button opens the treasure book;
# Escape then ends the demo with its report.
set -u
skirmish="$1"
source "$(dirname "$0")/window_common.sh"

xvfb-run -a -s "-screen 0 1024x1024x24" bash -c '
  skirmish="$1"; log="$2"; preload="$3"
  env ${preload:+LD_PRELOAD="$preload"} "$skirmish" demo arcade --window >"$log" 2>&1 &
  game=$!
  window="$(timeout 30 xdotool search --sync --name "^Skirmish$" | head -n 1)"
  if [ -z "$window" ]; then echo "no window appeared"; kill "$game"; exit 3; fi
  sleep 1
  # Hold the stick up and to the left until the character reaches the mine (at most 10 s).
  xdotool mousemove --window "$window" 270 800 mousedown 1
  for i in $(seq 20); do xdotool mousemove --window "$window" $((270 - i * 3)) $((800 - i * 2)); sleep 0.02; done
  for _ in $(seq 100); do grep -q "accomplished: Walk to the blue mine" "$log" && break; sleep 0.1; done
  xdotool mouseup 1
  # A click on the BOOK button (bottom right, over the joystick area) opens the treasure book.
  xdotool mousemove --window "$window" 335 873 click 1
  for _ in $(seq 50); do grep -q "book: opened" "$log" && break; sleep 0.1; done
  xdotool key Escape
  wait "$game"
' _ "$skirmish" "$log" "$preload"
status=$?
grep -v "^ALSA" "$log"
if [ "$status" -ne 0 ]; then echo "the demo under Xvfb ended with status $status"; exit 1; fi
grep -q "accomplished: Walk to the blue mine" "$log" || { echo "the drag did not walk the character to the mine"; exit 1; }
grep -q "book: opened, 0 of 6 treasures found" "$log" || { echo "the click on BOOK did not open the treasure book"; exit 1; }
grep -q "steps accomplished" "$log" || { echo "Escape did not end the demo with its report"; exit 1; }
echo "window walk test passed"
