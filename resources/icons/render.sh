#!/usr/bin/env bash
# Renders the application icon's PNG sizes from vit-manager.svg (needs rsvg-convert, Debian
# package librsvg2-bin). Run it after changing the drawing and commit the PNGs with it.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" vit-manager.svg -o "hicolor/${size}x${size}/apps/vit-manager.png"
done
