#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
set -euo pipefail
source "$(dirname "$0")/tools/bootstrap.sh"

install_packages
install_node_modules
build
exec "$BUILD_DIR/bin/duneholme" "$@"
