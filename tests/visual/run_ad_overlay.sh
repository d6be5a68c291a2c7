#!/bin/sh
# Runs the game under a virtual X server until the cold-start app-open test ad is up,
# takes a screenshot and checks its pixels. Arguments: the ridgeline program, the
# checker, the PNG path.
set -u
game="$1"; check="$2"; png="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_ad_overlay: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Every unit fills and the ad stays up far longer than the run.
cat > "$dir/ads.json" <<'JSON'
{"ads": {"pingHost": "127.0.0.1"},
 "adNetwork": {"countdown": 600, "units": {}, "defaultUnit": {"fill": 1.0, "loadDelay": 0.2}},
 "consent": {"status": "obtained", "delay": 0.1}}
JSON
rm -f "$png"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --seconds 5 --data-dir "$dir/data" \
    --config "$dir/ads.json" --screenshot "$png" || {
    echo "run_ad_overlay: ridgeline failed with status $?" >&2
    exit 1
}
exec "$check" "$png"
