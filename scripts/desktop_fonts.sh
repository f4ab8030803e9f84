#!/usr/bin/env bash
# Draws every window twice under the qt6ct platform theme, once with qt6ct's default font
# and once with an 11 pt desktop font, and compares the two sets of pictures byte for
# byte (Qt writes a PNG from its pixels alone, so equal pixels give equal files). The
# windows carry their own font: the two sets must be the same. The pictures stay in a
# temporary folder (KEEP=1 keeps it).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}

bash scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target mozhou-screenshots -j"$(nproc)"

work=$(mktemp -d)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
draw() {  # draw NAME [qt6ct font lines]
  local name=$1
  shift
  mkdir -p "$work/$name/config/qt6ct" "$work/$name/pictures"
  printf '[Appearance]\nstyle=Fusion\n\n[Fonts]\n' >"$work/$name/config/qt6ct/qt6ct.conf"
  printf '%s\n' "$@" >>"$work/$name/config/qt6ct/qt6ct.conf"
  XDG_CONFIG_HOME=$work/$name/config QT_QPA_PLATFORMTHEME=qt6ct QT_QPA_PLATFORM=offscreen \
    "$build_dir/bin/mozhou-screenshots" "$work/$name/pictures" >/dev/null
}
draw default
draw large 'general="DejaVu Serif,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"' \
           'fixed="DejaVu Sans Mono,11,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"'

differing=0
for picture in "$work"/default/pictures/*.png; do
  name=$(basename "$picture")
  if cmp -s "$picture" "$work/large/pictures/$name"; then
    echo "same       $name"
  else
    echo "DIFFERENT  $name"
    differing=1
  fi
done
[ "${KEEP:-0}" = 1 ] && echo "pictures in $work"
exit $differing
