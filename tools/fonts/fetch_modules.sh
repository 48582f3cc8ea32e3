#!/usr/bin/env bash
# Makes the font packages of package-lock.json available under DEST/node_modules:
# the ones tools/bootstrap.sh already installed here when they are current, else a
# fresh `npm ci` into DEST. Usage: fetch_modules.sh DEST STAMP
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dest="$1"
stamp="$2"
mkdir -p "$dest"
if [ -f "$here/node_modules/.package-lock.json" ] && [ ! "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  rm -rf "$dest/node_modules"
  ln -s "$here/node_modules" "$dest/node_modules"
else
  rm -rf "$dest/node_modules"
  cp "$here/package.json" "$here/package-lock.json" "$dest/"
  (cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
fi
touch "$stamp"
