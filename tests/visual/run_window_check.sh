#!/bin/sh
# Runs an engine-level visual check (a checker that draws in its own window and
# takes one folder for its screenshots) under a virtual X server. Arguments: the
# checker, the folder.
set -u
check="$1"; folder="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_window_check: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
rm -rf "$folder"
exec xvfb-run -a -s "-screen 0 1280x720x24" "$check" "$folder"
