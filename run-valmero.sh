#!/usr/bin/env bash
# Installs what is needed, builds a release and starts Valmero.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
valmero_install_packages
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVALMERO_TESTS=OFF
cmake --build build/release --target valmero valmerostart
exec build/release/app/Valmero "$@"
