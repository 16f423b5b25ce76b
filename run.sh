#!/usr/bin/env bash
# Sets up and builds the client and the local demo server (not the tests), starts the demo server
# and then the client against it. Closing the client stops the server. When the demo server
# cannot start (its port is taken, ...) this stops with the server's error. Set
# TARVOLT_NO_DEMO_SERVER=1 to use the server named in assets/.env without starting the demo one.
# TARVOLT_DEMO_PORT=<port> runs the demo server and the client on another port than the one in
# assets/.env (18080), through a copy of the .env made for this run: no file is edited.
set -euo pipefail
cd "$(dirname "$0")"
if [[ -n "${TARVOLT_NO_DEMO_SERVER:-}" ]]; then
  scripts/setup.sh tarvolt_desk
  exec build/tarvolt_desk "$@"
fi
port=${TARVOLT_DEMO_PORT:-}
if [[ -n "$port" ]] && ! [[ "$port" =~ ^[1-9][0-9]{0,4}$ && "$port" -le 65535 ]]; then
  echo "run.sh: TARVOLT_DEMO_PORT must be a port number (1 to 65535), not \"$port\"." >&2
  exit 1
fi
scripts/setup.sh tarvolt_desk wms_fake_server

work=$(mktemp -d)
server=""
trap 'if [[ -n "$server" ]]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; fi
rm -rf "$work"' EXIT
env_file=build/data/app_assets/.env
if [[ -n "$port" ]]; then
  # The server and the client read the same addresses: both move to the chosen port.
  sed -E "s#^([[:space:]]*(API_BASE_URL|SSE_URL)[[:space:]]*=[[:space:]]*[a-z]+://[^/:]+)(:[0-9]+)?#\1:$port#" \
    "$env_file" >"$work/.env"
  env_file=$work/.env
  export TARVOLT_ASSET_DIR=$work
else
  port=$(sed -nE 's#^[[:space:]]*API_BASE_URL[[:space:]]*=[^:]*://[^/:]+:([0-9]+).*#\1#p' "$env_file")
fi

# The server says "listening" on its standard output once it serves; its errors go to the
# terminal as they come. It signs its tokens with a secret made at its first run and kept with the
# demo's data (build/demo-data), so a client still signed in from the last run stays signed in.
ready=$work/ready
build/wms_fake_server --env "$env_file" --token-secret-file build/demo-data/token-secret \
  >"$ready" &
server=$!
for _ in $(seq 1 100); do
  grep -q "listening" "$ready" && break
  if ! kill -0 "$server" 2>/dev/null; then
    status=0
    wait "$server" || status=$?
    echo "run.sh: the demo server could not start on port ${port:-?} (status $status); the client" \
      "was not started. When that port is taken, choose another one, for example:" \
      "TARVOLT_DEMO_PORT=18081 ./run.sh" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "listening" "$ready"; then
  echo "run.sh: the demo server did not report that it listens within 10 s." >&2
  exit 1
fi
cat "$ready"
echo "run.sh: kill -USR1 $server stops the demo server answering (work is then queued offline);" \
  "the same again brings it back, and the queue sends what waited."
build/tarvolt_desk "$@"
