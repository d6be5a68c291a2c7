#!/bin/sh
# Runs the zoomed-HUD check under a virtual X server. Arguments: the checker, the
# PNG path.
set -u
check="$1"; png="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_hud_zoomed: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
rm -f "$png"
exec xvfb-run -a -s "-screen 0 1280x720x24" "$check" "$png"
