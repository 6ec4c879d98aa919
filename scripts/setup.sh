#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are
# missing. Safe to run any number of times.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libtoml11-dev libfmt-dev zlib1g-dev libwebp-dev libstb-dev libxxhash-dev
  liblzma-dev libflac-dev libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu xorriso tcc xdelta3 python3
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
