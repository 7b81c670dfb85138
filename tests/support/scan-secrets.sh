#!/bin/sh
# Runs a test program whole and fails when a code or a token that the fake Google hands out,
# or an Authorization header, shows in what it printed or in a file it left in its settings,
# data or cache folders (the keyring's files included: they must hold secrets encrypted only).
set -eu
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VELMARINE_TEST_KEEP_XDG=1
export XDG_CONFIG_HOME="${XDG_CONFIG_HOME:-$out/config}" XDG_DATA_HOME="${XDG_DATA_HOME:-$out/data}"
export XDG_CACHE_HOME="${XDG_CACHE_HOME:-$out/cache}"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
status=0
"$@" >"$out/output.log" 2>&1 || status=$?
cat "$out/output.log"
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
pattern='ya29\.a0Velm|1//0gVlm|1%2F%2F0gVlm|4/0AVlm|4%2F0AVlm|Bearer |Authorization'
found=0
if grep -a -n -E "$pattern" "$out/output.log" >/dev/null; then
  echo "scan-secrets: a secret shows in the output" >&2
  found=1
fi
for folder in "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"; do
  if grep -r -a -l -E "$pattern" "$folder" >&2; then
    echo "scan-secrets: a secret shows in the files above" >&2
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "scan-secrets: no secret in the output or the folders"
exit "$found"
