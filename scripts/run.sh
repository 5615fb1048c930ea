#!/usr/bin/env bash
# Installs what is missing, builds the release build in build/ and starts VIT-Manager.
# Arguments are handed to the program (e.g. FILE shop.zfd, /GOL=comm.log).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

# The first start finds the users file of a new installation that the build wrote to
# build/share/vit-manager/ (one user, "Admin", with every right and no password yet), wherever
# the program folder is. Without a display the program says how to get one and ends.
exec build/bin/vit-manager "$@"
