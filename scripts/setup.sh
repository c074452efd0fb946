#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with. Safe to run
# again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config clang-format
  libsdl2-dev libx11-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libvterm-dev
  console-data console-setup-linux
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  ansilove libansilove-dev libstb-dev chafa caca-utils imagemagick
  xvfb xauth xdotool x11-apps time python3 zsh
  emscripten node-acorn chromium nodejs
  desktop-file-utils man-db groff-base shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver (no browser of its own: they use Debian's chromium),
# installed by npm, which some builds of node bring along.
if ! command -v npm >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
