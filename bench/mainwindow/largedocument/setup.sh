#!/usr/bin/env bash
# Set-up of the large-document benchmark: installs the Python 3.11
# documentation (python3.11-doc) with apt-get; the benchmark joins its library
# pages into its large pages.
# Usage: setup.sh
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if ! dpkg-query -W -f='${Status}' python3.11-doc 2>/dev/null | grep -q 'install ok installed'; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends python3.11-doc
fi
echo "setup: /usr/share/doc/python3.11/html/library ready"
