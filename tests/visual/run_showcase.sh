#!/bin/sh
# Runs the game on the showcase under a virtual X server, takes a screenshot and
# checks its pixels. Arguments: the ridgeline program, the checker, the PNG path.
set -u
game="$1"; check="$2"; png="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_showcase: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
rm -f "$png"
# Every run of the game keeps the ad timer's connectivity check on the machine.
config=$(mktemp)
trap 'rm -f "$config"' EXIT
echo '{"ads": {"pingHost": "127.0.0.1"}}' > "$config"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --showcase --frames 20 --config "$config" \
    --screenshot "$png" || {
    echo "run_showcase: ridgeline failed with status $?" >&2
    exit 1
}
exec "$check" "$png"
