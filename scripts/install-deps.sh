#!/usr/bin/env bash
# Installs the Debian 12 packages glossmith builds, runs and tests with.
# Only what is missing is installed, so a warm machine returns at once.
set -euo pipefail

packages=(
  # build; patch and ca-certificates fetch and patch the editor control's
  # source (third_party/qscintilla)
  g++ cmake ninja-build pkg-config ccache patch ca-certificates
  # windows, browser; the map page's Leaflet
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libjs-leaflet
  libgl-dev
  # XML, XSLT, outside processors, HTTP
  libxml2-dev libxslt1-dev libxml2-utils xsltproc
  libsaxonhe-java default-jre-headless tidy
  libcurl4-openssl-dev
  # finite-state lookup for the lexicon converters' tests
  foma
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  xvfb xauth
  # the libFuzzer targets (fuzz/), which CI builds
  clang libclang-rt-dev
  # fonts the program falls back to
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
