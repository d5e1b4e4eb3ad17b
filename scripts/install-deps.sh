#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Quorvista need.
# The lists live in scripts/deps/*.txt (one package a line, '#' starts a comment).
#   scripts/install-deps.sh            every list
#   scripts/install-deps.sh build runtime   only the named lists
# Quick when everything is installed already: apt is only called for missing packages.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

lists=("$@")
if [ ${#lists[@]} -eq 0 ]; then
  for f in "$here"/deps/*.txt; do lists+=("$(basename "$f" .txt)"); done
fi

wanted=()
for name in "${lists[@]}"; do
  while read -r pkg _; do
    [ -n "$pkg" ] && wanted+=("$pkg")
  done < <(sed -e 's/#.*//' "$here/deps/$name.txt")
done

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
