#!/usr/bin/env bash
# Installs the Debian 12 packages that Quorlan needs to build and test. Run as root; safe to run
# again, and quiet when everything is already there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git
    # Rebuilds of unchanged sources come from its cache: the builds use it when it is there.
    ccache
    qt6-base-dev libpugixml-dev libicu-dev libgumbo-dev
    # Speech and sound of the desktop layer. Debian's Qt 6.4 TextToSpeech CMake package needs
    # QmlIntegration from qt6-declarative-dev without depending on it.
    qt6-speech-dev qt6-speech-flite-plugin qt6-multimedia-dev qt6-declarative-dev
    # The desktop: widgets, the output web view, and Xvfb for its tests and screenshots.
    qt6-webengine-dev xvfb xauth fonts-dejavu-core
    # The screen-reader test: an accessibility bus of its own, listened to from Python, keys typed.
    at-spi2-core dbus python3-pyatspi xdotool
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    # The install and package tests: the desktop's own checks of a menu entry, a software-centre
    # description and MIME rules, and the Debian package's library dependencies and lint.
    desktop-file-utils appstream shared-mime-info dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup.sh: installing packages needs root" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
