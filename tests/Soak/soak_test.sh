#!/usr/bin/env bash
# Plays the same seeded campaigns with the sanitized game and the plain one and checks that the
# sanitizers report nothing (no error, no leak) and that both builds play the very same games.
# Usage: soak_test.sh SANITIZED PLAIN [CAMPAIGNS [LEVELS]]
#   CAMPAIGNS defaults to $SKIRMISH_SOAK_CAMPAIGNS, else 6; LEVELS to $SKIRMISH_SOAK_LEVELS, else 3
#   (0: the whole campaign). The long soak: SKIRMISH_SOAK_CAMPAIGNS=100 SKIRMISH_SOAK_LEVELS=0.
# Exits 77 (skipped) when the plain build is not there.
set -u
sanitized="$1"
plain="$2"
campaigns="${3:-${SKIRMISH_SOAK_CAMPAIGNS:-6}}"
levels="${4:-${SKIRMISH_SOAK_LEVELS:-3}}"
if [ ! -x "$plain" ]; then
  echo "soak test skipped: no plain build at $plain to compare with (build the test preset first)"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=(simulate --campaigns "$campaigns" --seed 1)
[ "$levels" -gt 0 ] && args+=(--levels "$levels")

export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1"
if ! "$sanitized" "${args[@]}" --csv "$work/sanitized.csv" >"$work/sanitized.out" 2>"$work/sanitized.err"; then
  echo "the sanitized simulation failed:"; tail -n 40 "$work/sanitized.err"; exit 1
fi
if grep -E -q "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/sanitized.err"; then
  echo "the sanitizers reported:"; grep -E -A20 "ERROR: |runtime error:" "$work/sanitized.err" | head -n 60; exit 1
fi
if ! "$plain" "${args[@]}" --csv "$work/plain.csv" >"$work/plain.out" 2>"$work/plain.err"; then
  echo "the plain simulation failed:"; tail -n 40 "$work/plain.err"; exit 1
fi
if ! diff "$work/plain.csv" "$work/sanitized.csv" >"$work/diff"; then
  echo "the sanitized build played other games than the plain one:"; head -n 20 "$work/diff"; exit 1
fi
echo "soak test passed: $campaigns campaigns ($(wc -l <"$work/plain.csv") figures), no sanitizer report, the same results"
