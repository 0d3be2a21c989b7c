#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. As root it runs
# apt-get; otherwise it prints the exact command and fails, so nothing is
# installed behind the user's back.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libcli11-dev libfmt-dev libtweeny-dev
  libsdl2-mixer-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgl-dev libgl1-mesa-dri
  libepoxy-dev libstb-dev libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "tether: missing packages; run as root:" >&2
  echo "  apt-get update && $cmd" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
$cmd
