#!/usr/bin/env bash
# Draws the README's pictures with the game itself, headless, into docs/screens/.
# Usage: docs/screenshots.sh [SKIRMISH]  (default: the release build, built by ./play)
set -euo pipefail
cd "$(dirname "$0")/.."
skirmish="${1:-build/release/app/skirmish}"
out=docs/screens
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

shot() { # FILE FRAMES ARGS...: the frame after FRAMES frames of the given command
  local file="$1" frames="$2"
  shift 2
  "$skirmish" "$@" --frames "$frames" --screenshot "$out/$file" >/dev/null 2>&1
  echo "$out/$file"
}

shot start-up.png 1 --data-dir "$data/first"           # the start-up scene, on a first start
shot menu.png 120 --data-dir "$data/first"             # then the menu it loads
shot battle-pins.png 500 demo wave --level 4 --wave 3  # the battle scene: the coin puzzle,
shot battle-shop.png 900 demo wave --level 4 --wave 3  # the shop,
shot battle-fight.png 1400 demo wave --level 4 --wave 3 # and the fight
shot battle-crowd.png 600 demo battle --per-side 60    # sixty a side
"$skirmish" simulate --campaigns 16 --chart "$out/balance.png" >/dev/null 2>&1 # the simulator's chart
echo "$out/balance.png"
