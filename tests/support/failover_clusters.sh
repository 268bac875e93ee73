#!/bin/sh
# A primary and its streaming standby, private to one test, each listening on a Unix socket
# of its own folder (DIR/a, DIR/b), commits synchronous to the standby.
#
#   failover_clusters.sh start DIR         initdb, load the plant, base backup, start both
#   failover_clusters.sh crash-primary DIR stop the primary at once, as a crash would
#   failover_clusters.sh promote DIR       the standby becomes the primary
#   failover_clusters.sh stop DIR          stop whatever still runs
#
# PostgreSQL refuses to run as root: when root, the clusters belong to the system user the
# tests' own server uses.
set -eu
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cmd=$1
dir=$2

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u stationpg -- "$@"; else "$@"; fi
}

# Settings on the command line, not in the configuration files, so that the base backup
# does not carry the primary's into the standby.
options() {
    echo "-c listen_addresses='' -c unix_socket_directories='$dir/$1' -c fsync=off" \
        "-c wal_level=replica -c max_wal_senders=4 -c hot_standby=on -c max_connections=50 $2"
}

start_cluster() { # name extra-options
    as_owner "$PG_BIN/pg_ctl" -D "$dir/$1/data" -l "$dir/$1/server.log" -w -t 60 \
        -o "$(options "$1" "$2")" start >/dev/null
}

case "$cmd" in
start)
    mkdir -p "$dir/a" "$dir/b"
    chmod 0755 "$dir" "$dir/a" "$dir/b"
    [ "$(id -u)" -eq 0 ] && chown stationpg "$dir/a" "$dir/b"
    as_owner "$PG_BIN/initdb" -D "$dir/a/data" -U postgres --auth=trust --encoding=UTF8 \
        --locale=C.UTF-8 >"$dir/a/initdb.log" 2>&1
    start_cluster a ""
    export PGHOST="$dir/a" PGPORT=5432 PGUSER=postgres
    PGOPTIONS="-c client_min_messages=warning" psql -q -v ON_ERROR_STOP=1 -d postgres \
        -c "CREATE DATABASE station_failover" >/dev/null
    PGOPTIONS="-c client_min_messages=warning" psql -q -v ON_ERROR_STOP=1 \
        -d station_failover -f "$ROOT/db/install.sql" >/dev/null
    PGOPTIONS="-c client_min_messages=warning" psql -q -v ON_ERROR_STOP=1 \
        -d station_failover -f "$ROOT/db/demo.sql" >/dev/null
    # The station's part on top, and the demo login made a station login, as ./run does.
    PGOPTIONS="-c client_min_messages=warning" "$ROOT/db/migrate" "dbname=station_failover" >/dev/null
    PGOPTIONS="-c client_min_messages=warning" psql -q -v ON_ERROR_STOP=1 -v login=operador \
        -d station_failover -f "$ROOT/db/station_login.sql" >/dev/null
    as_owner "$PG_BIN/pg_basebackup" -d "host=$dir/a user=postgres application_name=standby" \
        -D "$dir/b/data" -R -X stream >"$dir/b/basebackup.log" 2>&1
    start_cluster b ""
    # Commits wait for the standby from now on (the standby's copy of the configuration
    # was taken before, so once promoted it waits for nobody).
    psql -q -d postgres -c "ALTER SYSTEM SET synchronous_standby_names = 'standby'" \
        -c "select pg_reload_conf()" >/dev/null
    # The standby is synchronous once the primary says so (bounded: 30 s).
    n=0
    until [ "$(psql -tA -d postgres -c "select sync_state from pg_stat_replication \
            where application_name = 'standby'")" = sync ]; do
        n=$((n + 1))
        [ $n -gt 300 ] && { echo "the standby did not become synchronous" >&2; exit 1; }
        sleep 0.1
    done
    ;;
crash-primary)
    as_owner "$PG_BIN/pg_ctl" -D "$dir/a/data" -m immediate -w -t 60 stop >/dev/null
    ;;
promote)
    as_owner "$PG_BIN/pg_ctl" -D "$dir/b/data" -w -t 60 promote >/dev/null
    ;;
stop)
    for c in a b; do
        [ -f "$dir/$c/data/postmaster.pid" ] &&
            as_owner "$PG_BIN/pg_ctl" -D "$dir/$c/data" -m immediate -w -t 60 stop >/dev/null 2>&1
    done
    true
    ;;
*)
    echo "usage: $0 start|crash-primary|promote|stop DIR" >&2
    exit 2
    ;;
esac
