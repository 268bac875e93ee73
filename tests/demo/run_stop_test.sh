#!/usr/bin/env bash
# run_stop_test.sh BUILD SOURCE: `./run db-shell` and `./run demo` stop everything they
# started when they end, the shell left or the script stopped by SIGTERM: the simulators and
# the print queue, then the demo's PostgreSQL. They run on a folder of their own
# (STATION_DEMO_DIR).
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${STATION_TEST_TEMPLATE:-}" ] || { echo "run under ./run test (no test template)"; exit 0; }

dir=$(mktemp -d /tmp/estacao-run.XXXXXX)
chmod 0755 "$dir"
group=""
cleanup() {
    [ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null || true
    [ -f "$dir/pg/data/postmaster.pid" ] && kill -QUIT "$(head -1 "$dir/pg/data/postmaster.pid")" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
export STATION_DEMO_DIR=$dir
cd "$source"

# alive PID...: the ones still running.
alive() { local p; for p in "$@"; do kill -0 "$p" 2>/dev/null && echo "$p"; done; true; }
cluster_stopped() {
    [ ! -f "$dir/pg/data/postmaster.pid" ] || fail "the demo's PostgreSQL still runs after $1"
}

# 1. db-shell: psql ends with its input, the cluster it started stops.
"$source/run" db-shell </dev/null >"$dir/db-shell.log" 2>&1 || fail "db-shell: $(cat "$dir/db-shell.log")"
[ -f "$dir/pg/data/PG_VERSION" ] || fail "db-shell made no cluster in $dir"
cluster_stopped "./run db-shell"

# 2. The demo with one line in the foreground, ended by SIGTERM. Only where ./run demo's own
# build is this one (no second build).
if [ "$(cd "$build" && pwd)" != "$(cd "$source/build/default" 2>/dev/null && pwd)" ]; then
    echo "demo part skipped: ./run demo builds build/default, not $build"
    exit 0
fi
setsid "$source/run" demo --headless --line 4 >"$dir/demo.log" 2>&1 &
group=$!
for _ in $(seq 1 600); do
    grep -qE '[0-9] inicio( |$)' "$dir/demo.log" 2>/dev/null && break
    kill -0 "$group" 2>/dev/null || fail "./run demo ended by itself: $(tail -20 "$dir/demo.log")"
    sleep 0.2
done
grep -qE '[0-9] inicio( |$)' "$dir/demo.log" || fail "line 4 did not start: $(tail -20 "$dir/demo.log")"
mapfile -t started < <(cat "$dir/sim/pids" "$dir/sim/cups/"*.pid 2>/dev/null)
[ ${#started[@]} -ge 8 ] || fail "expected the demo's simulators in $dir/sim/pids, found ${#started[@]}"
station=$(pgrep -g "$group" -f 'station_host' | head -1 || true)
[ -n "$station" ] || fail "no station_host in the demo's process group"

# The script and its foreground station only, so that what the simulators and the cluster
# get comes from the script's own traps.
kill -TERM "$group"
kill -TERM "$station"
for _ in $(seq 1 300); do kill -0 "$group" 2>/dev/null || break; sleep 0.1; done
kill -0 "$group" 2>/dev/null && fail "./run demo did not end on SIGTERM"
wait "$group" 2>/dev/null || true
group=""
left=$(alive "$station" "${started[@]}")
[ -z "$left" ] || fail "left running after ./run demo: $(ps -o pid=,args= -p $(echo $left) 2>/dev/null)"
cluster_stopped "./run demo"
[ ! -f "$dir/sim/pids" ] || fail "the demo's pid list is still there"
echo "db-shell and demo stopped what they started"
