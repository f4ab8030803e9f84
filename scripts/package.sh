#!/usr/bin/env bash
# Builds the Debian package with CPack, e.g. build-package/mozhou_1.3.1_amd64.deb, and
# has lintian look at it: an error fails the script, warnings are shown. A build folder
# configured before is reused. Extra arguments go to CMake's configure step, e.g. the base
# addresses for a build against the real sites: -DMOZHOU_QINGLAN_BASE=https://...
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build-package}

bash scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" --target installable -j"$(nproc)"
rm -f "$build_dir"/mozhou_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
packages=("$build_dir"/mozhou_*.deb)
package=${packages[0]}

# lintian says that running as root is not recommended; it only reads the package here.
if ! lintian --fail-on error "$package" 2> >(grep -v 'root privileges' >&2); then
  echo "package: lintian reports errors on $package" >&2
  exit 1
fi
echo "package: $package"
