#!/usr/bin/env bash
# Plays the engine demo in a real window on a virtual display (Xvfb), clicks its button with
# xdotool, and checks that the click reached the button and that Escape ends the game.
# Exit 77 (skipped) only when xvfb-run is missing.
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
trap 'rm -f "$log"' EXIT

# Under AddressSanitizer, the display libraries that SDL opens at run time are loaded from the
# start, so that their frames keep their names after SDL closes them, and the leaks that are
# theirs are suppressed by name (lsan.supp); leaks anywhere else still fail the test.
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
