#!/usr/bin/env bash
# Installs what is missing, builds the release build in build/ and starts VIT-Manager.
# Arguments are handed to the program (e.g. FILE shop.zfd, /GOL=comm.log).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

# Like an installation, the first start finds a users file with one user, "Admin", who has
# every right and no password yet; the start-up takes it over as users.bin.
if [ ! -e build/bin/users.bin ] && [ ! -e build/bin/insusers.bin ]; then
  build/bin/installusers build/bin/insusers.bin
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb." >&2
  exec xvfb-run -a build/bin/vit-manager "$@"
fi
exec build/bin/vit-manager "$@"
