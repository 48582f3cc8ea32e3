#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game.
# Unless --host= is given, the stand-in game server runs in the background on a
# free loopback port for as long as the game does.
set -euo pipefail
# The game is played from build/ (a preset's folder holds a test build).
DH_PRESET=""
source "$(dirname "$0")/tools/bootstrap.sh"

install_packages
install_node_modules
build

args=("$@")
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}

if ! printf '%s\n' "${args[@]+"${args[@]}"}" | grep -q '^--host='; then
  server_log="$BUILD_DIR/stand-in-server.log"
  node "$ROOT/tools/server/server.js" --port 0 --bot-guests --parent-pid $$ >"$server_log" 2>&1 &
  server_pid=$!
  trap stop_server EXIT
  trap 'exit 130' INT TERM
  port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$server_log" | head -n 1)"
    [ -n "$port" ] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "The stand-in server did not start:" >&2
    cat "$server_log" >&2
    exit 1
  fi
  echo "Stand-in server on http://127.0.0.1:$port (log: $server_log)"
  args=("--host=http://127.0.0.1:$port" "${args[@]+"${args[@]}"}")
fi

"$BUILD_DIR/bin/duneholme" "${args[@]}"
