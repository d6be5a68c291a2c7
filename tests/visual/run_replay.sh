#!/bin/sh
# A real kill made into a replay file and watched again: the marksman plays level 0
# headless until the recorder has saved its kill, the game plays that file in a
# window (one frame saved), and the checker plays it in its own window and checks
# the frames. Arguments: the ridgeline program, the checker, a folder for the PNGs.
set -u
game="$1"; check="$2"; out="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_replay: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo '{"ads": {"pingHost": "127.0.0.1"}}' > "$dir/local.json"
rm -rf "$out"
mkdir -p "$out"
"$game" --headless --autoplay --level 0 --seed 7 --seconds 60 --data-dir "$dir/data" \
    --config "$dir/local.json" --log-level warn || {
    echo "run_replay: the marksman's run failed with status $?" >&2
    exit 1
}
replay="$dir/data/longest-kill.replay"
if [ ! -s "$replay" ]; then
    echo "run_replay: the marksman's run saved no replay of a kill" >&2
    exit 1
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --replay "$replay" --frames 30 \
    --data-dir "$dir/data" --config "$dir/local.json" --screenshot "$out/ridgeline.png" || {
    echo "run_replay: ridgeline --replay failed with status $?" >&2
    exit 1
}
exec xvfb-run -a -s "-screen 0 1280x720x24" "$check" "$replay" "$out"
