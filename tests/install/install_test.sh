#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the layout is complete, the desktop entry and
# the AppStream metadata pass their validators, the manual pages render cleanly, and the
# installed game plays a shipped solution from its own assets, not from the source tree.
#
#   tests/install/install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix="$root/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "install test: $*" >&2
  exit 1
}
for file in bin/scribball bin/zofile share/applications/org.scribball.scribball.desktop \
  share/metainfo/org.scribball.scribball.metainfo.xml share/man/man6/scribball.6 \
  share/man/man1/zofile.1 share/icons/hicolor/scalable/apps/scribball.svg \
  share/scribball/assets/solutions/Level1.json share/scribball/assets/resources/sprites/window_icon.png; do
  [ -e "$prefix/$file" ] || fail "no $file"
done
for size in 16 22 24 32 48 64 128 256 512; do
  [ -e "$prefix/share/icons/hicolor/${size}x${size}/apps/scribball.png" ] || fail "no ${size}px icon"
done

desktop-file-validate "$prefix/share/applications/org.scribball.scribball.desktop" ||
  fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.scribball.scribball.metainfo.xml" \
  >/dev/null || fail "the AppStream metadata does not validate"
for page in man6/scribball.6 man1/zofile.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -qF -- '\-\-version' "$prefix/share/man/$page" || fail "$page has no options"
done

# The installed game, run from elsewhere, plays a solution from the installed assets...
cd "$root"
env -u SCRIBBALL_ASSETS SDL_AUDIODRIVER=dummy "$prefix/bin/scribball" --headless \
  --data-dir "$root/data" --replay "$prefix/share/scribball/assets/solutions/Level1.json" \
  >/dev/null || fail "the installed game did not finish Level1"
# ...and reads them, not the source tree's: without its installed Level1 scene it has none.
rm "$prefix/share/scribball/assets/scenes/Level1.json"
if env -u SCRIBBALL_ASSETS "$prefix/bin/scribball" --headless --data-dir "$root/data" \
  --scene Level1 --frames 1 >/dev/null 2>&1; then
  fail "the installed game opened a Level1 that is not installed"
fi
echo "install test: ok"
