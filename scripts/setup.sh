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
  clang libclang-rt-14-dev clang-format
  webkit2gtk-driver xvfb xauth xclip xdotool x11-utils imagemagick libxdamage-dev
  # XTest and XFixes beside DAMAGE: bench/pixels/xpixels, which the test
  # command's smoke run of the benchmarks builds and runs.
  libxtst-dev libxfixes-dev
  fonts-khmeros fonts-sil-padauk fonts-noto-color-emoji fonts-symbola
  # Liberation Sans, the font with Arial's metrics that fontconfig gives for
  # the page's Arial: the room a Karen line leaves above its marks is
  # measured against it (without it Arial is Nimbus Sans, whose shorter
  # ascent cuts the top of ြ in a field).
  fonts-liberation2
  unicode-data python3-fonttools python3-brotli libharfbuzz-bin
  lintian appstream desktop-file-utils dpkg-dev fakeroot librsvg2-bin icnsutils icoutils dbus-daemon
  at-spi2-core python3-pyatspi python3
  gnome-shell-common python3-gi
  # A small window manager, for the windowed test that runs the program as
  # on a desktop (focus given to a new window, full screen).
  openbox
  # GStreamer's null audio sink (fakeaudiosink), where the end-to-end tests
  # send the engine's speech: the test display has no sound device.
  gstreamer1.0-plugins-bad
  # WordNet's lemmas and lists of irregular English word forms, and the
  # English word list, from which the page's word-form table is built.
  wordnet-base wamerican
  # dictzip, which makes the StarDict .dict.dz files the importer's tests read.
  dictzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The en_US.UTF-8 locale, which the end-to-end suite runs the program in:
# without it the C library falls back to C and GTK warns.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf-\?8'; then
  echo "setup: generating the en_US.UTF-8 locale"
  if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q 'install ok installed'; then
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq locales
  fi
  "${sudo_cmd[@]}" sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi

# The page build runs on Node.js 18.18 or later (it starts TypeScript with
# --import): Debian 12's own nodejs (18.20) or a newer one already installed.
if ! command -v node >/dev/null; then
  echo "setup: installing Debian's nodejs and npm"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq nodejs npm
fi
node_version=$(node -p process.versions.node)
IFS=. read -r node_major node_minor _ <<<"$node_version"
if [ "$node_major" -lt 18 ] || { [ "$node_major" -eq 18 ] && [ "$node_minor" -lt 18 ]; }; then
  echo "setup: $(command -v node) is Node.js $node_version; the page build needs 18.18 or later" \
    "(Debian 12's nodejs package is 18.20)" >&2
  exit 1
fi
command -v npm >/dev/null || {
  echo "setup: npm is missing beside Node.js $node_version at $(command -v node); install the npm of that Node.js" >&2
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
