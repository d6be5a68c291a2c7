#!/bin/sh
# Where a window run's --screenshot may go: "-" sends the PNG to standard output, and
# a named pipe (or a folder) is refused at once with one line instead of waiting for a
# reader that never comes. Argument: the ridgeline program.
set -u
game="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "run_screenshot_targets: xvfb-run is missing (scripts/setup-deps installs xvfb)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo '{"ads": {"pingHost": "127.0.0.1"}, "adNetwork": {"allUnits": {"fill": 0}}}' > "$dir/local.json"
run() {
    timeout 60 xvfb-run -a -s "-screen 0 640x360x24" "$game" --menu --frames 5 --width 640 \
        --height 360 --data-dir "$dir/data" --config "$dir/local.json" --log-level warn "$@"
}
failed=0

run --screenshot - > "$dir/out.png" 2> "$dir/out.err"
status=$?
signature=$(head -c 8 "$dir/out.png" | od -An -tx1 | tr -d ' \n')
if [ "$status" -ne 0 ] || [ "$signature" != "89504e470d0a1a0a" ]; then
    echo "FAIL '-': status $status, standard output began with '$signature'" >&2
    cat "$dir/out.err" >&2
    failed=1
else
    echo "ok: '-' wrote a PNG to standard output"
fi

for target in pipe folder; do
    case $target in
        pipe) path="$dir/pipe"; mkfifo "$path" ;;
        folder) path="$dir/folder"; mkdir "$path" ;;
    esac
    run --screenshot "$path" > /dev/null 2> "$dir/$target.err"
    status=$?
    if [ "$status" -ne 1 ] || ! grep -q "no screenshot" "$dir/$target.err"; then
        echo "FAIL $target: status $status (124 is the time-out: it waited)" >&2
        cat "$dir/$target.err" >&2
        failed=1
    else
        echo "ok: a $target is refused at once: $(grep 'no screenshot' "$dir/$target.err")"
    fi
done
exit $failed
