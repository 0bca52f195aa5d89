#!/usr/bin/env bash
# Kills a playing, saving game with SIGKILL at random moments, again and again, and checks after
# each kill that every save file is whole and that the game starts on them:
#  - the child plays the campaign (the bot: the key-value store at frame ends, the army file at
#    each won wave) or the arcade demo (also the framework's treasure book);
#  - after the kill, `saves show` must read every file (the store, the army file, each stream
#    file) without an error, and nothing may have been set aside as broken;
#  - the game then starts on the folder, and leaves no temporary file of a killed write behind.
# Usage: crash_test.sh SKIRMISH [KILLS]  (KILLS defaults to $SKIRMISH_CRASH_KILLS, else 50)
set -u
skirmish="$1"
kills="${2:-${SKIRMISH_CRASH_KILLS:-50}}"
data="$(mktemp -d)"
shown="$(mktemp)"
trap 'rm -rf "$data" "$shown"' EXIT
RANDOM=$$

for kill in $(seq "$kills"); do
  if [ $((kill % 3)) -eq 0 ]; then
    "$skirmish" demo arcade --data-dir "$data" --seed "$kill" >/dev/null 2>&1 &
  else
    "$skirmish" autoplay --levels 1000 --tries 1000 --seed "$kill" --data-dir "$data" >/dev/null 2>&1 &
  fi
  child=$!
  # 20 to 400 ms: into start-up, a scene load, a frame's store flush, a file's write.
  sleep "0.$(printf '%03d' $((20 + RANDOM % 380)))"
  kill -KILL "$child" 2>/dev/null
  wait "$child" 2>/dev/null

  if ! "$skirmish" saves show --data-dir "$data" >"$shown" 2>&1; then
    echo "kill $kill: saves show failed:"; cat "$shown"; exit 1
  fi
  if grep -q '"error"' "$shown"; then
    echo "kill $kill: a save file does not read whole:"; grep -B2 -A1 '"error"' "$shown"; exit 1
  fi
  broken="$(find "$data" -name '*.broken-*' | head -n 3)"
  if [ -n "$broken" ]; then echo "kill $kill: a save was set aside as broken: $broken"; exit 1; fi
  if ! "$skirmish" --frames 2 --data-dir "$data" >/dev/null 2>&1; then
    echo "kill $kill: the game does not start on what the kill left"; exit 1
  fi
  left="$(find "$data" -name '*.tmp-*' | head -n 3)"
  if [ -n "$left" ]; then echo "kill $kill: temporary files of a killed write were left: $left"; exit 1; fi
done
echo "crash test passed: $kills kills, every save whole after each"
