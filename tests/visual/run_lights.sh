#!/bin/sh
# Runs the local-lights check under a virtual X server. Arguments: the checker, the
# folder for its screenshots.
set -u
check="$1"; folder="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_lights: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
rm -rf "$folder"
exec xvfb-run -a -s "-screen 0 1280x720x24" "$check" "$folder"
