#!/bin/sh
# Runs the game under a virtual X server with a settings file and a fresh data folder,
# takes a screenshot and checks its pixels.
#   run_game_check.sh GAME CHECKER PNG CONFIG [GAME ARGUMENTS...]
set -u
game="$1"; check="$2"; png="$3"; config="$4"
shift 4
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_game_check: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
# Every settings file keeps the ad timer's connectivity check on the machine.
grep -q '"pingHost": "127.0.0.1"' "$config" || {
    echo "run_game_check: $config must set ads.pingHost to 127.0.0.1" >&2
    exit 1
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
rm -f "$png"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@" --data-dir "$dir/data" \
    --config "$config" --screenshot "$png" || {
    echo "run_game_check: ridgeline failed with status $?" >&2
    exit 1
}
exec "$check" "$png"
