#!/usr/bin/env bash
# Plays the engine demo in a real window on a virtual display (Xvfb), clicks its button with
# xdotool, and checks that the click reached the button and that Escape ends the game.
set -u
skirmish="$1"
source "$(dirname "$0")/window_common.sh"

# Inside the virtual display: start the game, wait for its window, click the button at the
# bottom centre (the demo's button), wait for the game to report it, then press Escape.
xvfb-run -a -s "-screen 0 1024x1024x24" bash -c '
  skirmish="$1"; log="$2"; preload="$3"
  env ${preload:+LD_PRELOAD="$preload"} "$skirmish" demo engine --window --frames 3600 >"$log" 2>&1 &
  game=$!
  window="$(timeout 30 xdotool search --sync --name "^Skirmish$" | head -n 1)"
  if [ -z "$window" ]; then echo "no window appeared"; kill "$game"; exit 3; fi
  sleep 1
  xdotool mousemove --window "$window" 270 880
  sleep 0.2
  xdotool click 1
  for _ in $(seq 100); do grep -q "button clicked" "$log" && break; sleep 0.1; done
  xdotool key Escape
  wait "$game"
' _ "$skirmish" "$log" "$preload"
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then echo "the game under Xvfb ended with status $status"; exit 1; fi
grep -q "demo: button clicked" "$log" || { echo "the click did not reach the button"; exit 1; }
grep -q "demo: quitting" "$log" || { echo "Escape did not reach the game"; exit 1; }
echo "window click test passed"
