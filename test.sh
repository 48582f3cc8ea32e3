#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -L net).
set -euo pipefail
source "$(dirname "$0")/tools/bootstrap.sh"

install_packages
install_node_modules
build
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "${DH_JOBS:-$(nproc)}" "$@"
