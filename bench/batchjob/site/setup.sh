#!/usr/bin/env bash
# Set-up of the site benchmark: installs the Python 3.11 documentation
# (python3.11-doc) with apt-get and the peer link checker (npm package
# linkinator) into <build>/bench/batchjob/site/peer, never into the source tree.
# Usage: setup.sh [build dir]   (default: build)
set -euo pipefail

build="$(realpath -m "${1:-build}")"
prefix="$build/bench/batchjob/site/peer"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
dpkg-query -W -f='${Status}' python3.11-doc 2>/dev/null | grep -q 'install ok installed' || missing+=(python3.11-doc)
# A node installation of another origin may bring its own npm.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -x "$prefix/node_modules/.bin/linkinator" ]; then
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-save --no-audit --no-fund linkinator
fi
echo "setup: /usr/share/doc/python3.11/html and $prefix/node_modules/.bin/linkinator ready"
