#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (Debian 12).
# Sourced by run-valmero.sh and run-tests.sh.
set -euo pipefail

VALMERO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  clang-19 libclang-rt-19-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-regex-dev libsqlite3-dev libjpeg62-turbo-dev
  libcurl4-openssl-dev libcpp-httplib-dev openssl libssl-dev libpugixml-dev ca-certificates
  fonts-liberation2 fonts-dejavu-core fonts-opensymbol fonts-urw-base35
  poppler-utils
  libxml2-utils libxml2-dev
  libzip-dev
  xdg-utils
  libreoffice-writer-nogui
  python3-aiosmtpd
  qt6-image-formats-plugins
  locales
  libhunspell-dev hunspell-cs
  libsane-dev libsane1
  libsecret-1-dev
)

valmero_install_packages() {
  local missing=()
  for p in "${VALMERO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The edition this installation makes carries the comparables database: running mode 3 in the
# machine's settings, unless a mode is set there already (an administrator's choice is never
# overwritten). VALMERO_REGISTRY_DIR points the settings at a folder of their own, as it does
# for the program.
valmero_machine_settings() {
  local hive=/etc/valmero/registry
  [ -n "${VALMERO_REGISTRY_DIR:-}" ] && hive="$VALMERO_REGISTRY_DIR/machine.reg"
  if [ -f "$hive" ] && awk '
      /^\[/ { inside = (tolower($0) == "[software\\korvel\\valmerobq]"); next }
      inside && tolower($0) ~ /^runningmode=/ { found = 1 }
      END { exit !found }' "$hive"; then
    return 0
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || [ -n "${VALMERO_REGISTRY_DIR:-}" ] || sudo="sudo"
  $sudo mkdir -p "$(dirname "$hive")"
  {
    [ -s "$hive" ] || echo "VALMERO-REGISTRY 1"
    # a last line without its end would swallow the new key's line
    if [ -s "$hive" ] && [ -n "$(tail -c 1 "$hive")" ]; then echo; fi
    printf '[Software\\Korvel\\ValmeroBQ]\nRunningMode=dword:3\n'
  } | $sudo tee -a "$hive" >/dev/null
  $sudo chmod 644 "$hive"
}

# The number-formatting tests switch to a decimal-comma locale to prove the
# program's texts do not follow the process locale.
valmero_czech_locale() {
  locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'cs_CZ.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
}

# ccache lives under the user's home so that a rebuild on the same machine is fast.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
