#!/usr/bin/env bash
# install_test.sh BUILD SOURCE: installs the component "estacao" of BUILD under a scratch
# root (the package's own file list, when `./run package` has made the .deb, unpacked with
# dpkg -x), then checks what a plant relies on and runs the installed host with --sync-only
# on a copy of the test template, as the unprivileged station login.
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${STATION_TEST_TEMPLATE:-}" ] || { echo "run under ./run test (no test template)"; exit 0; }

root=$(mktemp -d /tmp/estacao-root.XXXXXX)
db="install_$$"
cleanup() {
    psql -q -X -d postgres -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true
    rm -rf "$root"
}
trap cleanup EXIT
chmod 0755 "$root"

deb=$(ls "$source"/build/release/packages/estacao_*.deb 2>/dev/null | head -1 || true)
if [ -n "$deb" ] && [ "$deb" -nt "$build/host/station_host" ]; then
    dpkg -x "$deb" "$root"
    echo "unpacked $deb"
else
    cmake --install "$build" --prefix "$root" --component estacao >/dev/null
fi

lib=$root/usr/lib/estacao
for f in station_host libproducao_automatizada.so WTClient.DLL; do
    [ -f "$lib/$f" ] || fail "$f is not in usr/lib/estacao"
done
[ -f "$root/lib/systemd/system/estacao@.service" ] || fail "the line's unit is missing"
grep -qx 'Type=notify' "$root/lib/systemd/system/estacao@.service" || fail "the unit is not Type=notify"
grep -q '^WatchdogSec=' "$root/lib/systemd/system/estacao@.service" || fail "the unit has no watchdog"
[ -f "$root/usr/share/estacao/db/migrations/aplicar_passo.sql" ] || fail "the migrations are missing"
[ -L "$root/usr/sbin/estacao-db-upgrade" ] || fail "estacao-db-upgrade is missing"

# The sample configuration names every setting the library reads, and holds no value of a
# secret.
ini=$root/etc/estacao/estacao.ini
[ -f "$ini" ] || fail "no sample configuration"
while read -r key; do
    section=${key%%/*} name=${key#*/}
    awk -v s="[$section]" -v k=";$name=" '$0 == s {in_s = 1; next} /^\[/ {in_s = 0}
        in_s && index($0, k) == 1 {found = 1} END {exit !found}' "$ini" ||
        fail "estacao.ini lacks $key"
done < <(grep -o '"[a-z_]*/[a-z_0-9]*"' "$source/src/library/settings.cpp" | tr -d '"' | sort -u)
if grep -Eq '^[^;]*(password|senha)[^=]*=.+' "$ini"; then fail "estacao.ini holds a password"; fi

# Nothing of the build tree is needed: the host and the library run from the scratch root
# (a build-tree run path would hide a missing file).
if readelf -d "$lib/station_host" "$lib/libproducao_automatizada.so" | grep -q "$build"; then
    fail "an installed binary still points into the build tree"
fi

psql -q -X -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE $db TEMPLATE $STATION_TEST_TEMPLATE" >/dev/null
# The installed migration command finds its steps, and the template has them all.
"$root/usr/sbin/estacao-db-upgrade" --check "dbname=$db" ||
    fail "the installed migrations are not those of the database"

# Neither the help nor the sync needs a display.
help=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$lib/station_host" --help 2>&1) ||
    fail "--help without a display: $help"
grep -q -- '--headless' <<<"$help" || fail "--help does not list --headless"
out=$(cd / && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY PGDATABASE="$db" PGUSER="${STATION_TEST_LOGIN:-operador}" \
    "$lib/station_host" --library "$lib/libproducao_automatizada.so" --sync-only 2>&1) ||
    fail "the installed host failed: $out"
echo "$out"
grep -Eq '^backend [0-9]+ parameter rows left 0$' <<<"$out" || fail "DBSync did not take the parameter rows"
echo "installed station ran from $root"
