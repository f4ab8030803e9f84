#!/usr/bin/env bash
# The launcher's road on a headless Weston, through Qt's native Wayland platform: the
# notice is read, the sites listed, 加载 opens the 青岚 window and a category's rows load.
#   wayland_road.sh LAUNCHER_TESTS_BINARY
# Exits 77 (CTest's "skipped") only when Weston cannot start on this machine.
set -euo pipefail
tests_binary=$1
socket=wayland-mozhou-test

if ! command -v weston >/dev/null; then
  echo "skipped: weston is not installed (scripts/setup.sh installs it)"
  exit 77
fi

runtime=$(mktemp -d)  # Weston's runtime folder: private to its user, as Wayland wants
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket="$socket" \
  --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$runtime"' EXIT

# Weston makes its socket once it listens; it may also give up first.
for _ in $(seq 1200); do
  [ -S "$runtime/$socket" ] && break
  if ! kill -0 "$weston" 2>/dev/null; then
    echo "skipped: weston could not start here:"
    cat "$runtime/weston.log"
    exit 77
  fi
  sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston made no socket in a minute:"
  cat "$runtime/weston.log"
  exit 1
fi

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland \
  "$tests_binary" --gtest_filter='PlatformTest.*:LauncherRoadTest.FromTheNoticeToADownloadInTheQinglanWindow'
