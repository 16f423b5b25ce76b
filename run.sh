#!/usr/bin/env bash
# Sets up and builds the client and the local demo server (not the tests), starts the demo server
# and then the client against it. Closing the client stops the server. When the demo server
# cannot start (its port is taken, ...) this stops with the server's error. Set
# TARVOLT_NO_DEMO_SERVER=1 to use the server named in assets/.env without starting the demo one.
set -euo pipefail
cd "$(dirname "$0")"
if [[ -n "${TARVOLT_NO_DEMO_SERVER:-}" ]]; then
  scripts/setup.sh tarvolt_desk
  exec build/tarvolt_desk "$@"
fi
scripts/setup.sh tarvolt_desk wms_fake_server

# The server says "listening" on its standard output once it serves; its errors go to the
# terminal as they come.
ready=$(mktemp)
build/wms_fake_server --env build/data/app_assets/.env >"$ready" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 100); do
  grep -q "listening" "$ready" && break
  if ! kill -0 "$server" 2>/dev/null; then
    status=0
    wait "$server" || status=$?
    echo "run.sh: the demo server could not start (status $status); the client was not started." >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "listening" "$ready"; then
  echo "run.sh: the demo server did not report that it listens within 10 s." >&2
  exit 1
fi
cat "$ready"
build/tarvolt_desk "$@"
