#!/usr/bin/env bash
# Installs what is missing, builds the release build in build/ and starts VIT-Manager.
# Arguments are handed to the program (e.g. FILE shop.zfd, /GOL=comm.log).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb." >&2
  exec xvfb-run -a build/bin/vit-manager "$@"
fi
exec build/bin/vit-manager "$@"
