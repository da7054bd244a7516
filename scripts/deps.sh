#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, test and run.
# Installs only what is missing; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev libbenchmark-dev
  mdbtools-dev mdbtools libarchive-dev libcurl4-openssl-dev
  libxml2-dev libxml2-utils ninja-build cmake g++ clang
  xvfb xauth fonts-vlgothic hamradio-files
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
