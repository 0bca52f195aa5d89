#!/usr/bin/env bash
# Starts the game in a real window on a virtual display (Xvfb), finds the menu's "To battle"
# button where the game says it is (--show-buttons prints each button a tap reaches, with its
# rectangle in window pixels), clicks its centre with xdotool, and checks that the battle scene
# comes up. Exit 77 (skipped) only when xvfb-run is missing.
set -u
skirmish="$1"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
if ! command -v xdotool >/dev/null; then
  echo "xdotool is not installed (./setup installs it)"
  exit 1
fi
log="$(mktemp)"
data="$(mktemp -d)"
trap 'rm -f "$log"; rm -rf "$data"' EXIT

# Under AddressSanitizer, the display libraries that SDL opens at run time are loaded from the
# start, and their own leaks are suppressed by name (see window_click_test.sh).
preload=""
if ldd "$skirmish" | grep -q libasan; then
  libdir=/usr/lib/x86_64-linux-gnu
  preload="$(ldd "$skirmish" | awk '/libasan/ {print $3}')"
  for lib in libX11.so.6 libX11-xcb.so.1 libXext.so.6 libXcursor.so.1 libXi.so.6 libXrandr.so.2 libXfixes.so.3 \
             libXss.so.1 libxkbcommon.so.0 libudev.so.1 libasound.so.2 libpulse.so.0 dri/swrast_dri.so; do
    [ -e "$libdir/$lib" ] && preload="$preload $libdir/$lib"
  done
  export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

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
