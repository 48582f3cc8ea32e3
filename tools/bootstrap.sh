#!/usr/bin/env bash
# Installs what the build needs and is missing, then configures, builds and
# tests. Sourced by test.sh, run.sh and .ci/run. The caller may set BUILD_DIR
# (default build/), or DH_PRESET to a preset of CMakePresets.json, which then
# names the build folder and the options (DH_PRESET=asan: build-asan/ with the
# sanitizers); DH_JOBS sets the parallel jobs (default: every core).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages of a list (default: deps/apt-packages.txt) that
# are missing, and Node.js and npm when they are.
install_packages() {
  local list="${1:-$ROOT/deps/apt-packages.txt}" wanted=() missing=()
  mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$list")
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  # Node.js and npm come with these machines; Debian's npm would clash with theirs.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

install_node_modules() {
  local dir
  for dir in "$ROOT"/tools/*/; do
    [ -f "$dir/package-lock.json" ] || continue
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  done
}

build() {
  if [ -n "${DH_PRESET:-}" ]; then
    (cd "$ROOT" && cmake --preset "$DH_PRESET" "$@" && cmake --build --preset "$DH_PRESET" --parallel "${DH_JOBS:-$(nproc)}")
  else
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "$@"
    cmake --build "$BUILD_DIR" --parallel "${DH_JOBS:-$(nproc)}"
  fi
}

# Runs the tests of the build (arguments go to ctest).
run_tests() {
  if [ -n "${DH_PRESET:-}" ]; then
    (cd "$ROOT" && ctest --preset "$DH_PRESET" --parallel "${DH_JOBS:-$(nproc)}" "$@")
  else
    (cd "$BUILD_DIR" && ctest --output-on-failure --parallel "${DH_JOBS:-$(nproc)}" "$@")
  fi
}
