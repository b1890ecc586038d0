#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need, and nothing when
# they are all present. Runs as root, or through sudo. With --tests, also what only the tests need;
# with --package, what building the .deb needs; with --screenshots, what scripts/screenshots.sh needs.
set -euo pipefail

PACKAGES=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libfontconfig-dev xdg-utils)
for option in "$@"; do
    case "$option" in
    --tests)
        # The support report is checked in a real browser; the desktop files with the desktop's
        # validators; notifications on a private session bus; the file readers are fuzzed with
        # clang's libFuzzer.
        PACKAGES+=(chromium desktop-file-utils appstream dbus clang libclang-rt-14-dev)
        ;;
    --package)
        # dpkg-shlibdeps finds the package's dependencies.
        PACKAGES+=(dpkg-dev)
        ;;
    --screenshots)
        PACKAGES+=(xvfb xauth xdotool imagemagick)
        ;;
    *)
        echo "unknown option: $option" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends "${missing[@]}"
