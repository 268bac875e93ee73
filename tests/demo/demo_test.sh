#!/usr/bin/env bash
# demo_test.sh BUILD SOURCE: the demo as `./run demo` starts it, without a window: the
# demo plant's equipment (sim/services.sh) and a station on every demo line, on a copy of
# the test template, logged in as the unprivileged station login. Every line must book a
# box and reject one (the simulators reject some on purpose) before the deadline.
set -euo pipefail
build=$1 source=$2
[ -n "${STATION_TEST_TEMPLATE:-}" ] || { echo "run under ./run test (no test template)"; exit 0; }

log() { echo "[demo] $*" >&2; }
die() { echo "FAIL: $*" >&2; exit 1; }
is_root() { [ "$(id -u)" -eq 0 ]; }
# shellcheck source=/dev/null
. "$source/sim/services.sh"

dir=$(mktemp -d /tmp/estacao-demo.XXXXXX)
chmod 0755 "$dir"
db="demo_$$"
cleanup() {
    stop_demo_services "$dir" || true
    PGUSER=postgres psql -q -X -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap cleanup EXIT

admin() { PGUSER=postgres psql -X -q -tA -v ON_ERROR_STOP=1 -d "$db" "$@"; }
PGUSER=postgres psql -X -q -v ON_ERROR_STOP=1 -d postgres \
    -c "CREATE DATABASE $db TEMPLATE $STATION_TEST_TEMPLATE" >/dev/null
# Labels go to files, so that booking does not depend on the run's print queue.
admin -c "update norva_pcp.parametro_balanca set porta_impressora_1 = '$dir/etiquetas.zpl'"
export PGDATABASE=$db

start_demo_services "$dir" "$build"
export PGUSER=${STATION_TEST_LOGIN:-operador} STATION_ROLE_PASSWORD=${STATION_ROLE_PASSWORD:-demo-role}
export ClientName=ESTACAO-DEMO QT_QPA_PLATFORM=offscreen
start_demo_stations "$dir" "$build"
started=$SECONDS

# Rows of this run only: the template has today's earlier boxes.
first_row=$(admin -c "select coalesce(max(id_producao_automatica), 0) from norva_pcp.producao_automatica")
counts() {
    admin -F ' ' -c "select l.id, count(pa.id_lote_entrada),
                            count(*) filter (where pa.mensagem_erro like 'ERROR%')
                       from unnest('{$(IFS=,; echo "${DEMO_LINES[*]}")}'::int[]) l(id)
                       left join norva_pcp.producao_automatica pa
                         on pa.id_linha_producao = l.id and pa.id_producao_automatica > $first_row
                      group by l.id order by l.id" | sed 's/  */ /g'
}
# A box comes every 5 s on every line and the first rejection by the third box; the bound
# only keeps a broken demo from hanging the run.
done_=0
for _ in $(seq 1 90); do
    if ! counts | awk -v lines=${#DEMO_LINES[@]} '$2 > 0 && $3 > 0 {n++} END {exit n != lines}'; then
        sleep 2
        continue
    fi
    done_=1
    break
done
echo "line booked rejected"
counts
if [ $done_ -eq 0 ]; then
    for l in "${DEMO_LINES[@]}"; do echo "--- linha-$l.log"; tail -15 "$dir/linha-$l.log"; done
    admin -c "select id_linha_producao, id_pre_etiqueta, mensagem_erro from norva_pcp.producao_automatica
               where id_producao_automatica > $first_row order by 1, 2" | head -80
    die "not every demo line booked and rejected a box"
fi
# The rejections are the ones made on purpose, not a failure of the station itself.
unexpected=$(admin -c "select count(*) from norva_pcp.producao_automatica
                        where id_producao_automatica > $first_row and mensagem_erro like 'ERROR_9%'")
[ "$unexpected" = 0 ] || die "$unexpected boxes failed with a general error"
echo "every demo line booked and rejected boxes within $((SECONDS - started)) s of the stations' start"
