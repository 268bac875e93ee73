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

# demo_next_prelabel LINE BASE: the number after the last pre-label of the demo line that
# the database has seen a box of (BASE + 1 on a fresh demo plant), so that simulators started
# again go on where the last demo stopped instead of presenting used pre-labels.
demo_next_prelabel() {
    PGUSER=postgres psql -X -tA -d "${PGDATABASE:-station_demo}" -c \
        "select coalesce(max(id_pre_etiqueta), $2) + 1 from norva_pcp.producao_automatica
          where id_linha_producao = $1 and id_pre_etiqueta between $2 and $2 + 999999"
}

# wait_ready LOG: the pseudo-terminal a simulator printed as "ready PATH" (empty if none came).
wait_ready() {
    local i path=""
    for i in $(seq 1 100); do
        path=$(sed -n 's/^ready //p' "$1")
        [ -n "$path" ] && break
        sleep 0.1
    done
    echo "$path"
}

# start_demo_services DIR BUILD: the line equipment of the demo plant, each on the address
# its line's parameters name: the conveyor behind the OPC library on 9304 (line 1), the
# "Aplipack" controller on 9301 (line 2), the "Torfresma" controller connecting to the
# station on 9302 (line 3), the scales and readers on pseudo-terminals mapped to COM1/COM2
# (line 4) and COM5/COM6 (line 5), and line 6's network scale on 9303 with its reader on
# COM4. A box comes every few seconds on every line; some are rejected on purpose (unread
# pre-labels, underweight boxes, a product the pre-label does not carry), early enough that
# every line shows both within half a minute. No print queue: see start_print_queue.
start_demo_services() {
    local dir=$1 build=$2 i n1 n2 n3 n4 n5 n6 boxes=() ports=()
    mkdir -p "$dir"
    n1=$(demo_next_prelabel 1 4000000000)
    n2=$(demo_next_prelabel 2 2000000000)
    n3=$(demo_next_prelabel 3 3000000000)
    n4=$(demo_next_prelabel 4 1000000000)
    n5=$(demo_next_prelabel 5 5000000000)
    n6=$(demo_next_prelabel 6 6000000000)
    for i in "$n1" "$n2" "$n3" "$n4" "$n5" "$n6"; do
        [ $((i % 1000000000)) -le 50 ] ||
            die "the demo plant's pre-labels are used up: start over with ./run demo --reset"
    done
    # Line 2's boxes fit order 1002's contrafilé (1-4 pieces, 22-28 kg net after the 0.9 kg
    # box), so they reach the export destination's lots and samples; every 3rd is unread.
    "$build/sim/lines/station_aplipack_sim" --port 9301 --interval 5000 --product 100102 \
        --pieces 3 --weight 25.9 --first $((n2 - 2000000000)) --count $((2000000051 - n2)) \
        --no-read 3 >"$dir/aplipack.log" 2>&1 &
    echo $! >>"$dir/pids"
    # Line 3 books order 1003's contrafilé; every 3rd box weighs half (underweight).
    "$build/sim/lines/station_torfresma_sim" --port 9302 --interval 5000 --product 100102 \
        --pieces 3 --grams 25900 --light 3 --first "$n3" --count $((3000000051 - n3)) \
        >"$dir/torfresma.log" 2>&1 &
    echo $! >>"$dir/pids"
    # Line 1 books order 1004's picanha (100101: 8-12 pieces, 18-23 kg); every 4th box,
    # starting with the second, is underweight.
    for ((i = n1; i <= 4000000050; i++)); do
        if (((i - n1) % 4 == 1)); then
            boxes+=(--box "000100101${i}R1 10%15020g")
        else
            boxes+=(--box "000100101${i}R1 10%21350g")
        fi
    done
    "$build/sim/opc/station_opc_sim" --port 9304 --interval 5000 "${boxes[@]}" \
        >"$dir/opc.log" 2>&1 &
    echo $! >>"$dir/pids"
    export WTCLIENT_SERVERS="Demo.Esteira.Servidor=127.0.0.1:9304"
    # The demo plant's scale frames: STX, stability mark, seven digits with three implied
    # decimals, "kg", CR LF; a serial scale ends with ETX.
    "$build/sim/devices/station_scale_sim" --pty --stx --digits 7 --end 'kg\r\n\x03' \
        --weight 21.35 >"$dir/scale.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/devices/station_scale_sim" --pty --stx --digits 7 --end 'kg\r\n\x03' \
        --weight 20.8 >"$dir/scale-5.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/devices/station_scale_sim" --tcp 9303 --stx --digits 7 --end 'kg\r\n' \
        --weight 25.9 >"$dir/scale-rede.log" 2>&1 &
    echo $! >>"$dir/pids"
    # The readers of lines 4 and 5 scan picanha (orders 1001 and 1006); every third scan of
    # line 4 says patinho, of which a box holds fewer pieces (ERROR_0012), and every third of
    # line 5 costela, which no order of that line takes (ERROR_0006). Line 6's scan
    # contrafilé (order 2001); every third says costela, whose order 2002 production control
    # has not started (ERROR_0006).
    "$build/sim/devices/station_reader_sim" --pty --interval 5000 --product 100101 \
        --other-product 100104 --other-every 3 --first "$n4" --count $((1000000051 - n4)) \
        >"$dir/reader.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/devices/station_reader_sim" --pty --interval 5000 --product 100101 \
        --other-product 100103 --other-every 3 --first "$n5" --count $((5000000051 - n5)) \
        >"$dir/reader-5.log" 2>&1 &
    echo $! >>"$dir/pids"
    "$build/sim/devices/station_reader_sim" --pty --interval 5000 --product 100102 --pieces 3 \
        --other-product 100103 --other-every 3 --first "$n6" --count $((6000000051 - n6)) \
        >"$dir/reader-6.log" 2>&1 &
    echo $! >>"$dir/pids"
    local com log path
    for com in COM1=scale COM2=reader COM5=scale-5 COM6=reader-5 COM4=reader-6; do
        log=${com#*=}
        path=$(wait_ready "$dir/$log.log")
        [ -n "$path" ] || die "the simulator $log did not start: $(cat "$dir/$log.log")"
        ports+=("${com%%=*}=$path")
    done
    STATION_PORT_MAP="$(IFS=';'; echo "${ports[*]}")${STATION_PORT_MAP:+;$STATION_PORT_MAP}"
    export STATION_PORT_MAP
    log "demo equipment: OPC 9304 (line 1 from $n1), Aplipack 127.0.0.1:9301 (line 2 from $n2), Torfresma -> 9302 (line 3 from $n3), ${ports[*]} (lines 4 from $n4, 5 from $n5 and 6 from $n6), network scale 9303 (line 6); logs in $dir"
}

# The demo's lines and the workstation each runs as: line 5 has a workstation of its own.
DEMO_LINES=(1 2 3 4 5 6)
demo_station_of() { if [ "$1" = 5 ]; then echo ESTACAO-DEMO-5; else echo ESTACAO-DEMO; fi; }

# start_demo_stations DIR BUILD: a station without a window for every demo line, as a
# plant runs one service per line, each logging to DIR/linha-N.log. It logs in as PGUSER
# with STATION_ROLE_PASSWORD, on the equipment start_demo_services made.
start_demo_stations() {
    local dir=$1 build=$2 line
    mkdir -p "$dir"
    for line in "${DEMO_LINES[@]}"; do
        "$build/host/station_host" --library "$build/src/libproducao_automatizada.so" \
            --headless --line "$line" --station "$(demo_station_of "$line")" --restart \
            >"$dir/linha-$line.log" 2>&1 &
        echo $! >>"$dir/pids"
    done
}

# stop_demo_services DIR: everything the two above and start_print_queue DIR/cups started,
# the stations first (they close their devices), then the equipment.
stop_demo_services() {
    local dir=$1 pid
    stop_print_queue "$dir/cups"
    [ -f "$dir/pids" ] || return 0
    tac "$dir/pids" | while read -r pid; do kill "$pid" 2>/dev/null || true; done
    tac "$dir/pids" | while read -r pid; do
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    rm -f "$dir/pids"
}
