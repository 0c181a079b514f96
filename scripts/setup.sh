#!/usr/bin/env bash
# Installs what building, running and testing Lexivane needs on Debian 12:
# Debian packages (only those missing) and the page's npm packages (only when
# the lock file changed since the last install). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  webkit2gtk-driver xvfb xauth xclip xdotool x11-utils imagemagick
  fonts-khmeros fonts-sil-padauk fonts-noto-color-emoji fonts-symbola
  at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

command -v node >/dev/null && command -v npm >/dev/null || {
  echo "setup: Node.js and npm are needed for the page build; install Node.js 20 or later" >&2
  exit 1
}

# npm ci again only when the lock file differs from the one last installed.
install_npm() {
  local dir=$1
  local stamp="$dir/node_modules/.lexivane-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
    echo "setup: npm ci in $dir"
    (cd "$dir" && npm ci --no-audit --no-fund)
    cp "$dir/package-lock.json" "$stamp"
  fi
}
install_npm web
