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
# the heap on huge pages, as the launcher starts the program (a user's own choice stays)
case ":${GLIBC_TUNABLES:-}" in
  *:glibc.malloc.hugetlb=*) ;;
  *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac
exec "build/release/app/$program" "$@"
