#!/usr/bin/env bash
# Installs the build into a throwaway DESTDIR and checks it as a desktop would use it: exactly the
# expected files, a valid menu entry and software-centre description, the world document types
# that the MIME database built from the installed rules gives, and Quorlan as the program that
# opens them.
# usage: check-install.sh CMAKE BUILD_DIR MIME_TYPE_OF DEMO_WORLD
set -euo pipefail

cmake=$1 build=$2 mime_type_of=$3 demo_world=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
share=$root/usr/share
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null

# Everything installed, and nothing else: no tests, no demo server, nothing under /etc or $HOME.
expected_files="usr/bin/quorlan
usr/bin/quorlan-cli
usr/share/applications/quorlan.desktop
usr/share/doc/quorlan/changelog.gz
usr/share/doc/quorlan/copyright
usr/share/icons/hicolor/128x128/apps/quorlan.png
usr/share/icons/hicolor/16x16/apps/quorlan.png
usr/share/icons/hicolor/22x22/apps/quorlan.png
usr/share/icons/hicolor/24x24/apps/quorlan.png
usr/share/icons/hicolor/256x256/apps/quorlan.png
usr/share/icons/hicolor/32x32/apps/quorlan.png
usr/share/icons/hicolor/48x48/apps/quorlan.png
usr/share/icons/hicolor/64x64/apps/quorlan.png
usr/share/icons/hicolor/scalable/apps/quorlan.svg
usr/share/man/man1/quorlan-cli.1.gz
usr/share/man/man1/quorlan.1.gz
usr/share/metainfo/org.quorlan.quorlan.metainfo.xml
usr/share/mime/packages/quorlan.xml"
installed_files=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [[ $installed_files != "$expected_files" ]]; then
    fail "installed files differ from the expected ones:"
    diff <(echo "$expected_files") <(echo "$installed_files") >&2 || true
fi

desktop-file-validate "$share/applications/quorlan.desktop" || fail "quorlan.desktop does not validate"
# The entry must name what was installed: the program, given every file chosen at once; the
# icon in the theme; the window class the application's windows carry.
desktop_entry=$share/applications/quorlan.desktop
# key | value
entry_cases=("Exec|quorlan %F" "Icon|quorlan" "StartupWMClass|quorlan")
for case in "${entry_cases[@]}"; do
    IFS='|' read -r key value <<<"$case"
    grep -qx "$key=$value" "$desktop_entry" || fail "quorlan.desktop: $key is not \"$value\""
done
[[ -x $root/usr/bin/quorlan && -f $share/icons/hicolor/scalable/apps/quorlan.svg ]] ||
    fail "the program or the icon the entry names is not installed"

appstreamcli validate --no-net --pedantic "$share/metainfo/org.quorlan.quorlan.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "the metainfo file does not validate"; }
"$root/usr/bin/quorlan-cli" --help >/dev/null || fail "the installed quorlan-cli does not run"

# The MIME database as a desktop would build it from the installed rules beside the standard
# ones, so they are checked against the standard XML and text rules too.
data=$work/data
mkdir -p "$data/mime/packages" "$data/applications" "$work/home"
cp "$share/mime/packages/quorlan.xml" /usr/share/mime/packages/freedesktop.org.xml "$data/mime/packages/"
XDG_DATA_DIRS=$data update-mime-database "$data/mime"
cp "$share/applications/quorlan.desktop" "$data/applications/"
XDG_DATA_DIRS=$data update-desktop-database "$data/applications"

files=$work/files
mkdir -p "$files"
write_content() { # KIND FILE
    case $1 in
    world) cp "$demo_world" "$2" ;;
    first-version) echo '<DOCUMENT VERSION="1" TYPE="Quorlan World"><WORLD NAME="Old" /></DOCUMENT>' >"$2" ;;
    other-document) printf '<?xml version="1.0"?>\n<DOCUMENT TYPE="Sheet"><ROW /></DOCUMENT>\n' >"$2" ;;
    notes) echo "just some notes" >"$2" ;;
    esac
}

# file name | content | type expected
cases=(
    "Dragon Realm.world|world|application/x-quorlan-world"
    "SHOUTED.WORLD|world|application/x-quorlan-world"
    "notes.world|notes|application/x-quorlan-world"
    "Dragon Realm|world|application/x-quorlan-legacy-world"
    "Dragon Realm.qw1|world|application/x-quorlan-legacy-world"
    "Old Realm|first-version|application/x-quorlan-legacy-world"
    "sheet|other-document|application/xml"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name content expected <<<"$case"
    write_content "$content" "$files/$name"
    got=$(XDG_DATA_DIRS=$data XDG_DATA_HOME=$work/home/share "$mime_type_of" "$files/$name")
    [[ $got == "$expected" ]] || fail "\"$name\" is $got, expected $expected"
done

# With no choice made by the user, a desktop opens a type with the entries that list it.
for type in application/x-quorlan-world application/x-quorlan-legacy-world; do
    grep -qx "$type=quorlan.desktop;" "$data/applications/mimeinfo.cache" ||
        fail "$type does not open with quorlan.desktop: $(grep "^$type=" "$data/applications/mimeinfo.cache" || echo none)"
done

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout: all checks passed"
