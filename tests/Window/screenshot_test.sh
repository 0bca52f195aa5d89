#!/usr/bin/env bash
# skirmish --screenshot FILE --frames N writes a PNG of the window's size (540 × 960), headless.
set -eu
skirmish="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$skirmish" demo engine --screenshot "$dir/shot.png" --frames 3
header="$(od -An -tx1 -N24 "$dir/shot.png" | tr -d ' \n')"
# Signature, IHDR length 13, "IHDR", width 540 (0x21c), height 960 (0x3c0).
expected="89504e470d0a1a0a0000000d494844520000021c000003c0"
if [ "$header" != "$expected" ]; then
  echo "not a 540 x 960 PNG: $header"
  exit 1
fi
if "$skirmish" --screenshot "$dir/no/such/folder/shot.png" 2>"$dir/err"; then
  echo "an unwritable screenshot reported success"
  exit 1
fi
grep -q "screenshot failed" "$dir/err"
echo "screenshot test passed"
