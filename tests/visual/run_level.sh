#!/bin/sh
# Runs the game at one level twice under one virtual X server: once as a player
# sees it (shadows, anti-aliasing) and once plain (neither), on the same frame,
# then compares the two pictures. Arguments: the ridgeline program, the checker,
# the level, a folder for the pictures.
set -u
game="$1"; check="$2"; level="$3"; dir="$4"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_level: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
mkdir -p "$dir"
shot="$dir/level$level.png"; plain="$dir/level$level-plain.png"
rm -f "$shot" "$plain"
# The ad stand-in never starts within the run, so no full-screen ad covers the
# level (an app-open ad would, a couple of seconds in, on a slow machine).
# The ad timer's connectivity check stays on the machine.
quiet='"ads": {"pingHost": "127.0.0.1"}, "adNetwork": {"startDelay": 600}'
# The full look whatever the machine (Auto would choose by its cores).
printf '{%s, "render": {"quality": "High"}}
' "$quiet" > "$dir/shot.json"
printf '{%s, "window": {"msaa": false}, "render": {"quality": "High", "shadows": false}}
' \
    "$quiet" > "$dir/plain.json"
# The same seed and frame count: both pictures show the same moment.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    "$0" --level "$1" --seed 7 --frames 12 --data-dir "$2/data" --screenshot "$3" \
         --config "$2/shot.json" &&
    "$0" --level "$1" --seed 7 --frames 12 --data-dir "$2/data" --screenshot "$4" \
         --config "$2/plain.json"' "$game" "$level" "$dir" "$shot" "$plain" || {
    echo "run_level: ridgeline failed with status $?" >&2
    exit 1
}
exec "$check" "$shot" "$plain"
