#!/usr/bin/env bash
# Set-up of the conformance benchmark: installs the documentation packages of
# packages.txt with apt-get and the reference checker (npm package vnu-jar)
# into <build>/bench/engine/conformance/vnu, never into the source tree. The
# reference runs on the installed openjdk-17-jre-headless.
# Usage: setup.sh [build dir]   (default: build)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath -m "${1:-build}")"
prefix="$build/bench/engine/conformance/vnu"

mapfile -t packages < <(grep -v '^#' "$here/packages.txt" | grep -v '^$')
packages+=(openjdk-17-jre-headless)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$prefix/node_modules/vnu-jar/build/dist/vnu.jar" ]; then
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-save --no-audit --no-fund vnu-jar
fi
echo "setup: corpus packages and $prefix/node_modules/vnu-jar/build/dist/vnu.jar ready"
