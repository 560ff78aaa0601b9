#!/usr/bin/env bash
# Installs every Debian package the build, the player and the tests use.
# Idempotent and quiet when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache lld git python3
  python3-psycopg2 postgresql openssl
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev liblzma-dev libpng-dev libjpeg-dev libjpeg62-turbo-dev libfreetype-dev fonts-dejavu-core fonts-wqy-microhei
  libgc-dev libssl-dev libicu-dev libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev libsdl2-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
  libbox2d-dev librecast-dev libbullet-dev libenet-dev
  libogg-dev libtheora-dev liboggz2-dev libvorbis-dev libmpg123-dev libopenmpt-dev libmp3lame-dev
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
