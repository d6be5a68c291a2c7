#!/bin/sh
# Runs level 0 at each graphics quality twice under one virtual X server: as that
# quality draws it, and the same quality with shadows and smooth edges turned off,
# on the same frame; then checks each pair with level_check: Medium and High must
# show shadows and smooth edges, Low neither. Arguments: the ridgeline program, the
# checker, a folder for the pictures.
set -u
game="$1"; check="$2"; dir="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_quality: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
mkdir -p "$dir"
# No ad covers the level within the run; the connectivity check stays on this machine.
quiet='"adNetwork": {"startDelay": 600}, "ads": {"pingHost": "127.0.0.1"}'
for q in Low Medium High; do
    printf '{%s, "render": {"quality": "%s"}}\n' "$quiet" "$q" > "$dir/$q.json"
    printf '{%s, "render": {"quality": "%s", "shadows": false, "smoothEdges": false}}\n' \
        "$quiet" "$q" > "$dir/$q-plain.json"
    rm -rf "$dir/$q.png" "$dir/$q-plain.png" "$dir/data-$q" "$dir/data-$q-plain"
done
# A data folder of its own for each run: the game saves the player's settings (the
# quality among them) as it goes, and a saved file wins over --config.
xvfb-run -a -s "-screen 0 1280x720x24" sh -c '
    for q in Low Medium High; do
        for look in "$q" "$q-plain"; do
            "$0" --level 0 --seed 7 --frames 12 --data-dir "$1/data-$look" --screenshot "$1/$look.png" \
                 --config "$1/$look.json" || exit 1
        done
    done' "$game" "$dir" || {
    echo "run_quality: ridgeline failed with status $?" >&2
    exit 1
}
status=0
for q in Low Medium High; do
    echo "--- $q"
    if [ "$q" = Low ]; then
        "$check" "$dir/$q.png" "$dir/$q-plain.png" --plain-look || status=1
    else
        "$check" "$dir/$q.png" "$dir/$q-plain.png" || status=1
    fi
done
exit $status
