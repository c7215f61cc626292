#!/usr/bin/env bash
# Draws the game's icon, data/icons/hicolor/scalable/apps/scribball.svg, as the PNG files
# that are committed beside it: the sizes desktops look for (data/icons/hicolor/) and the
# window's own icon (assets/resources/sprites/window_icon.png). Needs rsvg-convert
# (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
svg=data/icons/hicolor/scalable/apps/scribball.svg
for size in 16 22 24 32 48 64 128 256 512; do
  dir="data/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$dir/scribball.png"
done
rsvg-convert -w 64 -h 64 "$svg" -o assets/resources/sprites/window_icon.png
# The web page's icons: the home-screen size the manifest names beside 512, and the
# full-bleed form for launchers that cut icons to their own shape.
rsvg-convert -w 192 -h 192 "$svg" -o web/icon-192.png
rsvg-convert -w 512 -h 512 web/icon-maskable.svg -o web/icon-maskable-512.png
