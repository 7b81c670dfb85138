#!/usr/bin/env bash
# Start-up against a bare window, run by hand (not in ctest):
#
#   bench/startup/startup.sh [RUNS]        (RUNS: 10 unless given; build/ must be built)
#
# Starts the loopback demo back end, then RUNS times each, alternating: a bare Qt Widgets
# window from exec to its first paint, and the application from exec to its first painted
# week (the first paint of a sprint block) against that back end. Prints the median and the
# spread (min-max) of each, the application's loopback phase (its first "Appel API" line to
# its "update week" line: the start-up requests and their replies), the ratios, and the peak
# resident memory of each at that paint. VELMARINE_STARTUP_DUMP=1 runs the probe once and
# shows its lines instead.
# Runs under Xvfb (xcb) unless QT_QPA_PLATFORM is set (e.g. offscreen). Everything the
# application writes lives in a throw-away folder; a private D-Bus session and keyring hold
# the demo password, as in scripts/run-demo.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/demo-env.sh"
build=${VELMARINE_BUILD_DIR:-$root/build}
runs=${1:-10}
app=$build/bench/velmarine-startup-probe
bare=$build/bench/bare-window-probe
backend=$build/tests/fake_backend/velmarine-fake-backend
for f in "$app" "$bare" "$backend"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build build --target velmarine-startup-probe bare-window-probe velmarine-fake-backend" >&2; exit 1; }
done

if [ -z "${VELMARINE_STARTUP_INNER:-}" ]; then
  if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" env VELMARINE_STARTUP_INNER=1 "$0" "$@"
  fi
  export VELMARINE_STARTUP_INNER=1
fi

work=$(mktemp -d -t velmarine-startup.XXXXXX)
fake_pid=""
cleanup() {
  if [ -n "$fake_pid" ]; then kill "$fake_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

demo_backend_start "$backend" "$work" || exit 1

demo_settings "$work" "$url"

# One run of a probe: "<µs from exec to paint> <peak KiB> <µs of the loopback phase>". A probe
# that has not painted within 20 s is stopped, and the measure fails with "no first paint".
measure() {
  local t0 line painted rss first="" last="" now
  t0=${EPOCHREALTIME/./}
  while IFS= read -r line; do
    now=${EPOCHREALTIME/./}
    case $line in
      painted\ *) read -r _ painted rss <<<"$line" ;;
      *"update week"*) last=$now ;;
      *"Appel API - "*) [ -n "$first" ] || first=$now ;;
    esac
  done < <(timeout 20 "$@" 2>/dev/null)
  [ -n "${painted:-}" ] || { echo "no first paint from $1" >&2; exit 1; }
  local phase=0
  [ -n "$first" ] && [ -n "$last" ] && phase=$((last - first))
  echo "$((painted - t0)) $rss $phase"
}

median() { sort -n | awk '{a[NR]=$1} END {m = NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "%.1f", m/1000}'; }
spread() { sort -n | awk 'NR==1{lo=$1} {hi=$1} END {printf "%.1f-%.1f", lo/1000, hi/1000}'; }

run_all() {
  # Each probe once before measuring (disk caches warm for both).
  measure "$bare" >/dev/null
  measure "$app" >/dev/null
  : >"$work/bare.txt"
  : >"$work/app.txt"
  for _ in $(seq 1 "$runs"); do
    measure "$bare" >>"$work/bare.txt"
    measure "$app" >>"$work/app.txt"
  done
  local bare_ms app_ms phase_ms bare_kib app_kib
  bare_ms=$(cut -d' ' -f1 "$work/bare.txt" | median)
  app_ms=$(cut -d' ' -f1 "$work/app.txt" | median)
  phase_ms=$(cut -d' ' -f3 "$work/app.txt" | median)
  bare_kib=$(cut -d' ' -f2 "$work/bare.txt" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  app_kib=$(cut -d' ' -f2 "$work/app.txt" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "runs: $runs each, platform: ${QT_QPA_PLATFORM:-xcb (Xvfb)}"
  echo "bare window, exec to first paint:       median $bare_ms ms (spread $(cut -d' ' -f1 "$work/bare.txt" | spread) ms), peak RSS $bare_kib KiB"
  echo "application, exec to first painted week: median $app_ms ms (spread $(cut -d' ' -f1 "$work/app.txt" | spread) ms), peak RSS $app_kib KiB"
  echo "application's loopback phase (first request line to \"update week\"): median $phase_ms ms"
  awk -v a="$app_ms" -v b="$bare_ms" -v p="$phase_ms" -v ar="$app_kib" -v br="$bare_kib" 'BEGIN {
    printf "x_floor (application / bare window): %.2f\n", a / b;
    printf "application / (1.5 x bare + loopback phase): %.2f (goal <= 1)\n", a / (1.5 * b + p);
    printf "peak RSS ratio: %.2f (goal <= 2)\n", ar / br }'
}

# The application logs in with the demo password kept in a private keyring.
export -f measure median spread run_all
export app bare runs work
dbus-run-session -- bash -c '
  printf "%s" "velmarine-startup-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  printf "%s\n" "velmarine-demo" | "$app" --set-password >/dev/null 2>&1
  if [ -n "${VELMARINE_STARTUP_DUMP:-}" ]; then "$app"; else run_all; fi'
