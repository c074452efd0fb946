#!/usr/bin/env bash
# Installs the build to a folder of its own and checks what a desktop reads of
# it: the entry, the MIME type, the icons and the manual page; then runs the
# installed program.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/zuvenator.desktop
desktop-file-validate "$entry"
grep -qx 'MimeType=application/x-zuvenator-picture;' "$entry"

mime=$prefix/share/mime/packages/zuvenator.xml
grep -q 'type="application/x-zuvenator-picture"' "$mime"
grep -q 'pattern="\*.zuv"' "$mime"
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime"
  grep -q 'application/x-zuvenator-picture' "$prefix/share/mime/globs2"
fi

for size in 48 64 128; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/zuvenator.png
  # The PNG signature, and the width and height of its header.
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = \
    "0 0 0 $size 0 0 0 $size" ]
done

# The page renders without a warning, and man finds it by name on MANPATH.
page=$prefix/share/man/man1/zuvenator.1
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
MANWIDTH=80 man -l "$page" | grep -q 'zuvenator import'
MANPATH=$prefix/share/man MANWIDTH=80 man zuvenator | grep -q 'keyboard-driven paint program'

# The installed program finds its window program and its start-up pictures.
"$prefix/bin/zuvenator" --version | grep -q '^zuvenator '
[ -x "$prefix/libexec/zuvenator/zuvenator-window" ]
work=$(mktemp -d)
(cd "$work" && printf '  qy' | "$prefix/bin/zuvenator" --headless --keys - | grep -q 'Tha Kolix')
rm -rf "$work"
echo "installed and checked in $prefix"
