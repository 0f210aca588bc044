#!/usr/bin/env bash
# One entry point for people and CI:
#   ./build.sh play [kinday flags...]   install what's missing, build, launch the game in a window
#   ./build.sh test                     install what's missing, build, run every test
#   ./build.sh build                    install what's missing and build
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
action="${1:-play}"
shift || true
tools/setup.sh
jobs="$(nproc)"
cmake --preset release >/dev/null
cmake --build build/release -j"$jobs"
case "$action" in
  play)  exec build/release/app/kinday "$@" ;;
  test)  ctest --preset release -j"$jobs" --timeout 300 ;;
  build) ;;
  *) echo "usage: ./build.sh play|test|build" >&2; exit 2 ;;
esac
