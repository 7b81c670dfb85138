#!/usr/bin/env bash
# Installs what is missing, builds, starts the demo back end on a free loopback port and the
# application's window against it, showing this week for lea and camille; calendar files given
# on its command line (or to a second launch with the same environment) are imported, with the
# demo agency's mail domains. Everything the demo
# writes (settings, caches, its keyring, its single-instance socket) lives in a throw-away
# folder: the user's own settings, keyring and running Velmarine are never touched.
# VELMARINE_BUILD_DIR builds and runs from another build folder than ./build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/demo-env.sh"
"$root/scripts/setup.sh"
if [ -n "${VELMARINE_BUILD_DIR:-}" ]; then
  build=$VELMARINE_BUILD_DIR
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" -j "$(nproc)" --target velmarine velmarine-fake-backend
else
  build="$root/build"
  "$root/scripts/build.sh"
fi

demo=$(mktemp -d -t velmarine-demo.XXXXXX)
fake_pid=""
cleanup() {
  if [ -n "$fake_pid" ]; then kill "$fake_pid" 2>/dev/null || true; fi
  rm -rf "$demo"
}
trap cleanup EXIT INT TERM

demo_backend_start "$build/tests/fake_backend/velmarine-fake-backend" "$demo" || exit 1
echo "Demo back end: $url"

demo_settings "$demo" "$url"
velmarine="$build/Velmarine/velmarine"
# A private session bus with its own unlocked keyring holds the demo password.
dbus-run-session -- sh -c '
  printf "%s" "velmarine-demo-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  printf "%s\n" "velmarine-demo" | "$0" --set-password >/dev/null 2>&1
  exec "$0" "$@"' "$velmarine" "$@"
