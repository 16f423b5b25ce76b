#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec scripts/run-tests.sh "$@"
