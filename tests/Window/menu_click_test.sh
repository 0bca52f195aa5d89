#!/usr/bin/env bash
# Starts the game in a real window on a virtual display (Xvfb), finds the menu's "To battle"
# button where the game says it is (--show-buttons prints each button a tap reaches, with its
# rectangle in window pixels), clicks its centre with xdotool, and checks that the battle scene
# comes up.
set -u
skirmish="$1"
source "$(dirname "$0")/window_common.sh"
data="$(mktemp -d)"
trap 'rm -f "$log"; rm -rf "$data"' EXIT

xvfb-run -a -s "-screen 0 1024x1024x24" bash -c '
  skirmish="$1"; log="$2"; data="$3"; preload="$4"
  env ${preload:+LD_PRELOAD="$preload"} "$skirmish" --window --show-buttons --frames 3600 --data-dir "$data" >"$log" 2>&1 &
  game=$!
  window="$(timeout 30 xdotool search --sync --name "^Skirmish$" | head -n 1)"
  if [ -z "$window" ]; then echo "no window appeared"; kill "$game"; exit 3; fi
  # The menu prints its buttons once it shows.
  line=""
  for _ in $(seq 150); do
    line="$(grep -m 1 "^button StartButton " "$log")" && break
    sleep 0.1
  done
  if [ -z "$line" ]; then echo "the menu never showed its To battle button"; kill "$game"; exit 4; fi
  read -r _ _ x y w h <<<"$line"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2))
  sleep 0.2
  xdotool click 1
  # The battle loads 3 s after the press.
  for _ in $(seq 100); do grep -q "^scene 2 " "$log" && break; sleep 0.1; done
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  exit 0
' _ "$skirmish" "$log" "$data" "$preload"
status=$?
grep -E "^(scene|button StartButton)" "$log"
if [ "$status" -ne 0 ]; then echo "the game under Xvfb ended with status $status"; exit 1; fi
grep -q "^scene 1 Menu" "$log" || { echo "the menu did not come up"; exit 1; }
grep -q "^scene 2 Battle" "$log" || { echo "the click on To battle did not bring up the battle"; exit 1; }
echo "menu click test passed"
