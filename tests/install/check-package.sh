#!/usr/bin/env bash
# Makes the Debian package from the build, as `cpack -G DEB` does, and checks it: the run-time
# dependencies that the binaries do not show, lintian without errors, and the unpacked programs
# running. Nothing is installed on this machine.
# usage: check-package.sh CPACK BUILD_DIR DEMO_WORLD
set -euo pipefail

cpack=$1 build=$2 demo_world=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
    { cat "$work/cpack.txt" >&2; exit 1; }
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || { echo "FAIL: expected one package, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}

# control field | a value it must hold
cases=(
    "Package|quorlan"
    "Section|net"
    # From the binaries: the libraries they link.
    "Depends|libqt6webenginewidgets6"
    "Depends|libqt6texttospeech6"
    "Depends|libqt6multimedia6"
    # Loaded by Qt at run time, invisible to the library scan.
    "Depends|qt6-speech-flite-plugin"
    "Depends|gstreamer1.0-plugins-base"
    "Depends|gstreamer1.0-plugins-good"
    "Recommends|sound-theme-freedesktop"
)
for case in "${cases[@]}"; do
    IFS='|' read -r field value <<<"$case"
    got=$(dpkg-deb --field "$deb" "$field")
    [[ ", $got," == *", $value"[\ ,]* ]] || fail "$field does not hold $value: \"$got\""
done

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/quorlan ./usr/bin/quorlan-cli ./usr/share/applications/quorlan.desktop \
    ./usr/share/mime/packages/quorlan.xml ./usr/share/doc/quorlan/copyright; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

# Lintian's errors are what Debian refuses a package for; its warnings are left to judgement.
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }

dpkg-deb --extract "$deb" "$work/root"
"$work/root/usr/bin/quorlan-cli" check "$demo_world" >/dev/null ||
    fail "the packaged quorlan-cli does not read the demo world"

# Debian reads the package's version history from the change log: its newest entry must be this
# version.
version=$(dpkg-deb --field "$deb" Version)
newest=$(zcat "$work/root/usr/share/doc/quorlan/changelog.gz" | head -n 1)
[[ $newest == "quorlan ($version) "* ]] ||
    fail "the change log's newest entry is not version $version: $newest"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package: all checks passed"
