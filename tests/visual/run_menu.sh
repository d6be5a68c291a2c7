#!/bin/sh
# Starts the game at the main menu under a virtual X server, takes a screenshot and
# checks its pixels. Arguments: the ridgeline program, the checker, the PNG path.
set -u
game="$1"; check="$2"; png="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_menu: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# No ad unit fills (the ad network's unit ids point at units the stand-in does not know,
# which take the empty default; every mediation unit is empty), so neither a banner nor
# a full-screen ad covers the menu.
cat > "$dir/noads.json" <<'JSON'
{"adNetwork": {"defaultUnit": {"fill": 0.0}},
 "mediation": {"defaultUnit": {"fill": 0.0}, "units": {"interstitial": {"fill": 0.0},
               "rewarded_video": {"fill": 0.0}, "banner": {"fill": 0.0}}},
 "ads": {"pingHost": "127.0.0.1", "appOpenId": "none", "interstitial": ["none", "none", "none"],
         "rewarded": ["none", "none", "none"], "bannerTop": ["none", "none", "none"],
         "bannerBottom": ["none", "none", "none"], "bigBanner": ["none", "none", "none"]}}
JSON
rm -f "$png"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --menu --frames 30 --data-dir "$dir/data" \
    --config "$dir/noads.json" --screenshot "$png" || {
    echo "run_menu: ridgeline failed with status $?" >&2
    exit 1
}
exec "$check" "$png"
