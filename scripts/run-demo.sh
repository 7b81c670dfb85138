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

"$build/tests/fake_backend/velmarine-fake-backend" --port 0 --demo >"$demo/backend.log" 2>&1 &
fake_pid=$!
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$demo/backend.log" | head -n 1 || true)
  [ -n "$url" ] && break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "The demo back end did not start:" >&2
  cat "$demo/backend.log" >&2
  exit 1
fi
echo "Demo back end: $url"

mkdir -p "$demo/config/Velmarine" "$demo/data" "$demo/run"
chmod 700 "$demo/run"
cat >"$demo/config/Velmarine/Velmarine.conf" <<CONF
[General]
dadudedBaseURL=$url/api/v2
holidaysBaseURL=$url
erpWebURL=$url
dadudedLogin=demo
userName=lea
userId=4
userEntity=7_tisserans
firmMailDomains="7tisserans.example,mirasolene.example,interne.example"
meetingServiceDomain=zoom.us
selectPeople="@ByteArray([{\"id\":\"4\",\"pseudo\":\"lea\",\"entity\":\"7_tisserans\",\"api_id\":\"2ECC71\"},{\"id\":\"1\",\"pseudo\":\"camille\",\"entity\":\"interne\",\"api_id\":\"E74C3C\"}])"
CONF

export XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data" XDG_RUNTIME_DIR="$demo/run"
velmarine="$build/Velmarine/velmarine"
# A private session bus with its own unlocked keyring holds the demo password.
dbus-run-session -- sh -c '
  printf "%s" "velmarine-demo-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  printf "%s\n" "velmarine-demo" | "$0" --set-password >/dev/null 2>&1
  exec "$0" "$@"' "$velmarine" "$@"
