# Sourced by the scripts that run the application against the loopback demo back end.

# demo_backend_start <fake back end program> <folder>: starts it with the demo data on a free
# port of 127.0.0.1, its output in <folder>/backend.log; sets fake_pid and url (the back end's
# address). Fails, with the log on standard error, when no address appears within 10 s.
demo_backend_start() {
  "$1" --port 0 --demo >"$2/backend.log" 2>&1 &
  fake_pid=$!
  url=""
  for _ in $(seq 1 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$2/backend.log" | head -n 1 || true)
    [ -n "$url" ] && return 0
    sleep 0.1
  done
  echo "The demo back end did not start:" >&2
  cat "$2/backend.log" >&2
  return 1
}

# demo_settings <folder> <back end address>: the demo's settings, data and runtime folders in
# <folder>, exported as the XDG folders of the processes started next.
demo_settings() {
  mkdir -p "$1/config/Velmarine" "$1/data" "$1/run"
  chmod 700 "$1/run"
  cat >"$1/config/Velmarine/Velmarine.conf" <<CONF
[General]
dadudedBaseURL=$2/api/v2
holidaysBaseURL=$2
erpWebURL=$2
dadudedLogin=demo
userName=lea
userId=4
userEntity=7_tisserans
firmMailDomains="7tisserans.example,mirasolene.example,interne.example"
meetingServiceDomain=zoom.us
selectPeople="@ByteArray([{\"id\":\"4\",\"pseudo\":\"lea\",\"entity\":\"7_tisserans\",\"api_id\":\"2ECC71\"},{\"id\":\"1\",\"pseudo\":\"camille\",\"entity\":\"interne\",\"api_id\":\"E74C3C\"}])"
CONF
  export XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$1/run"
}
