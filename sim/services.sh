# Services the tests start besides PostgreSQL, sourced by ./run: a raw ZPL printer
# simulator behind a private print queue (CUPS). Functions only; nothing runs on sourcing.

# start_print_queue DIR PRINTER_SIM: a cupsd of our own in DIR (Unix socket only) with the
# queue "Generic_ZPL" (raw, the default printer) on a printer simulator that writes every
# job to DIR/jobs. Needs root (cupsd runs its backends as lp); without it the print-queue
# tests skip and say why.
start_print_queue() {
    local dir=$1 sim=$2
    if ! is_root || ! command -v cupsd >/dev/null || [ ! -x "$sim" ]; then
        log "print queue not started (needs root, cupsd and $sim); print-queue tests will skip"
        return 0
    fi
    mkdir -p "$dir"/{etc/ppd,spool,cache,state,log,tmp,jobs}
    cat >"$dir/etc/cupsd.conf" <<EOF2
Listen $dir/cups.sock
Port 0
WebInterface No
Browsing Off
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF2
    cat >"$dir/etc/cups-files.conf" <<EOF2
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
EOF2
    chown -R root:lp "$dir"
    chmod -R go-w "$dir"
    chmod 0755 "$dir" "$dir"/{etc,log,state,cache,jobs}
    chmod 1770 "$dir/spool" "$dir/tmp"
    "$sim" --port 0 --dir "$dir/jobs" >"$dir/printer.log" 2>&1 &
    echo $! >"$dir/printer.pid"
    local port="" i
    for i in $(seq 1 100); do
        port=$(sed -n 's/^ready //p' "$dir/printer.log")
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || die "the printer simulator did not start: $(cat "$dir/printer.log")"
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/cupsd.log" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    for i in $(seq 1 100); do
        [ -S "$dir/cups.sock" ] && break
        sleep 0.1
    done
    export CUPS_SERVER="$dir/cups.sock"
    lpadmin -p Generic_ZPL -E -v "socket://127.0.0.1:$port" -m raw 2>/dev/null ||
        die "the print queue could not be made: $(tail -5 "$dir/log/error_log" 2>/dev/null)"
    lpadmin -d Generic_ZPL
    export STATION_TEST_PRINTER_JOBS="$dir/jobs" STATION_TEST_PRINT_QUEUE=Generic_ZPL
}

stop_print_queue() {
    local dir=$1 f
    for f in "$dir/cupsd.pid" "$dir/printer.pid"; do
        [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null || true
    done
}

start_test_services() {
    start_print_queue "$1/cups" "$ROOT/build/${PRESET:-default}/sim/printer/station_printer_sim"
}

stop_test_services() {
    stop_print_queue "$1/cups"
}

# start_demo_services DIR BUILD: the line equipment of the demo plant, each on the address
# its line's parameters name: the "Aplipack" controller on 9301, the "Torfresma" controller
# connecting to the station on 9302, the conveyor behind the OPC library on 9304, and the
# line-4 scale on a pseudo-terminal mapped to COM1. Boxes come every few seconds.
start_demo_services() {
    local dir=$1 build=$2 i pty reader
    mkdir -p "$dir"
    # Line 2's boxes fit order 1002's contrafilé (1-4 pieces, 22-28 kg net after the 0.9 kg
    # box), so they reach the export destination's lots and samples.
    "$build/sim/lines/station_aplipack_sim" --port 9301 --interval 5000 --product 100102 \
        --pieces 3 --weight 25.9 >"$dir/aplipack.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/lines/station_torfresma_sim" --port 9302 --interval 5000 --product 100102 \
        --pieces 3 --grams 25900 >"$dir/torfresma.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/opc/station_opc_sim" --port 9304 --interval 5000 --repeat \
        --box '0000010014000000001R1 10%21350g' --box '0000010014000000002R1 10%19870g' \
        >"$dir/opc.log" 2>&1 &
    echo $! >>"$dir/pids"
    export WTCLIENT_SERVERS="Demo.Esteira.Servidor=127.0.0.1:9304"
    "$build/sim/devices/station_scale_sim" --pty --stx --weight 21.35 >"$dir/scale.log" 2>&1 &
    echo $! >>"$dir/pids"
    for i in $(seq 1 50); do
        pty=$(sed -n 's/^ready //p' "$dir/scale.log")
        [ -n "$pty" ] && break
        sleep 0.1
    done
    "$build/sim/devices/station_reader_sim" --pty --interval 8000 >"$dir/reader.log" 2>&1 &
    echo $! >>"$dir/pids"
    for i in $(seq 1 50); do
        reader=$(sed -n 's/^ready //p' "$dir/reader.log")
        [ -n "$reader" ] && break
        sleep 0.1
    done
    if [ -n "$pty" ] && [ -n "$reader" ]; then
        export STATION_PORT_MAP="COM1=$pty;COM2=$reader${STATION_PORT_MAP:+;$STATION_PORT_MAP}"
    fi
    # The demo station prints on "GENERIC": the raw queue in front of the label printer
    # simulator, whose jobs land in $dir/cups/jobs.
    start_print_queue "$dir/cups" "$build/sim/printer/station_printer_sim"
    log "demo equipment: Aplipack 127.0.0.1:9301, Torfresma -> 9302, OPC 9304, scale COM1=${pty:-none}, reader COM2=${reader:-none} (logs in $dir)"
}

stop_demo_services() {
    local dir=$1 pid
    stop_print_queue "$dir/cups"
    [ -f "$dir/pids" ] || return 0
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$dir/pids"
    rm -f "$dir/pids"
}
