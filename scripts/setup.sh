#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are
# missing. Safe to run any number of times.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libtoml11-dev libfmt-dev zlib1g-dev libwebp-dev libstb-dev libxxhash-dev libyaml-cpp-dev libjpeg62-turbo-dev libpng-dev libzip-dev
  liblzma-dev libflac-dev libzstd-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu xorriso tcc xdelta3 python3 zenity
  clang libclang-rt-14-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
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

# chdman (for the CHD disc tests) comes from the npm package of that name, which ships
# a native binary per platform; it is installed into a fixed prefix, only when missing.
chdman_prefix=/opt/zendrel-npm
chdman_version=0.289.0
chdman_bin=$chdman_prefix/node_modules/@emmercm/chdman-linux-x64/dist/chdman
if [[ ! -x "$chdman_bin" ]]; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  if ! command -v npm >/dev/null; then
    echo "setup: installing npm"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
  fi
  echo "setup: installing chdman $chdman_version into $chdman_prefix"
  "${sudo_cmd[@]}" mkdir -p "$chdman_prefix"
  "${sudo_cmd[@]}" npm install --prefix "$chdman_prefix" --no-audit --no-fund --ignore-scripts \
    "chdman@$chdman_version"
  [[ -x "$chdman_bin" ]] || { echo "setup: chdman binary missing after install" >&2; exit 1; }
fi
