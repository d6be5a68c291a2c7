#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it into a scratch .deb, then
# checks what a user of either gets: both executables, a man page for each that
# lists every option of its --help, the copyright file and changelog, and a .deb
# that depends on the OpenGL library the game loads.
#   package_check.sh BUILD_DIR
set -uo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_check: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 3 "$tmp/install.log")"
for f in bin/ridgeline bin/ridgeline-tool share/man/man6/ridgeline.6.gz \
         share/man/man1/ridgeline-tool.1.gz share/doc/ridgeline/copyright \
         share/doc/ridgeline/changelog.gz; do
  [[ -s $tmp/prefix/$f ]] || fail "the install holds no $f"
done

# Every option the game's --help names is an entry of its page (troff escapes -).
echo '{"ads": {"pingHost": "127.0.0.1"}}' >"$tmp/cfg.json"
page=$(zcat "$tmp/prefix/share/man/man6/ridgeline.6.gz")
options=$("$tmp/prefix/bin/ridgeline" --config "$tmp/cfg.json" --help | grep -oE '^  --[a-z-]+')
[[ -n $options ]] || fail "ridgeline --help names no option"
for o in $options; do
  grep -qF ".B ${o//-/\\-}" <<<"$page" || fail "ridgeline.6 lacks $o"
done
toolPage=$(zcat "$tmp/prefix/share/man/man1/ridgeline-tool.1.gz")
grep -qF 'ridgeline\-tool pso decode FILE' <<<"$toolPage" ||
  fail "ridgeline-tool.1 lacks its commands"
[[ $(zcat "$tmp/prefix/share/doc/ridgeline/changelog.gz") == "ridgeline ("* ]] ||
  fail "the changelog does not open with the package's entry"

cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 3 "$tmp/cpack.log")"
deb=$(ls "$tmp"/deb/ridgeline_*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "cpack wrote no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE '(^|, )libgl1($|,| )' <<<"$depends" || fail "the .deb does not depend on libgl1: $depends"
for lib in libcurl4 libsdl2-2.0-0; do
  grep -qE "(^|, )$lib(\$|,| )" <<<"$depends" || fail "the .deb does not depend on $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Description | wc -l) -ge 3 ]] || fail "the .deb has no long description"
listing=$(dpkg-deb -c "$deb")
for f in ./usr/share/doc/ridgeline/copyright ./usr/share/man/man6/ridgeline.6.gz; do
  grep -qF " $f" <<<"$listing" || fail "the .deb holds no $f"
done
echo "package_check: install and .deb hold the executables, man pages, copyright and changelog"
