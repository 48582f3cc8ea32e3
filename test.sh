#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -L net).
# DH_PRESET=<preset> uses a preset of CMakePresets.json (DH_PRESET=asan ./test.sh).
set -euo pipefail
source "$(dirname "$0")/tools/bootstrap.sh"

install_packages
install_node_modules
build
run_tests "$@"
