#!/usr/bin/env bash
# Installs what is needed, builds a release and starts Valmero;
# with --launcher first ValmeroStart, which checks for an update and then starts Valmero.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
valmero_install_packages
valmero_machine_settings
program=Valmero
if [ "${1:-}" = "--launcher" ]; then
  program=ValmeroStart
  shift
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALMERO_TESTS=OFF
cmake --build build/release --target valmero valmerostart
exec "build/release/app/$program" "$@"
