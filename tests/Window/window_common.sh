# Sourced by the window tests (after setting `skirmish`): the tools of the virtual display, a log
# file, and what the game needs under AddressSanitizer.
#
# Exit 77 (skipped) only when xvfb-run is missing; xdotool is installed by ./setup.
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

# Under AddressSanitizer, the display, GL and sound libraries that SDL opens at run time are
# loaded from the start (`preload`, for LD_PRELOAD), so that their frames keep their names after
# SDL closes them, and the leaks that are theirs are suppressed by name (lsan.supp); leaks
# anywhere else still fail the test.
preload=""
if ldd "$skirmish" | grep -q libasan; then
  libdir=/usr/lib/x86_64-linux-gnu
  preload="$(ldd "$skirmish" | awk '/libasan/ {print $3}')"
  for lib in libX11.so.6 libX11-xcb.so.1 libXext.so.6 libXcursor.so.1 libXi.so.6 libXrandr.so.2 libXfixes.so.3 \
             libXss.so.1 libxkbcommon.so.0 libudev.so.1 libasound.so.2 libpulse.so.0 dri/swrast_dri.so; do
    [ -e "$libdir/$lib" ] && preload="$preload $libdir/$lib"
  done
  export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
