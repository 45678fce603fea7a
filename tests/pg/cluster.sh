#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests and the benchmark: initdb in a temporary folder,
# owned by an unprivileged user (the `postgres` system user when run as root), listening on a
# free loopback port with a random password, stopped and removed afterwards.
#
#   tests/pg/cluster.sh start [--while PID]   starts it; with --while it also stops when PID ends
#   tests/pg/cluster.sh start --memory        the same with its folder in /dev/shm (for benchmarks on a
#                                             machine whose disk others share: fsync costs nothing)
#   tests/pg/cluster.sh stop                  stops it and removes its folder
#   tests/pg/cluster.sh restart               stops and starts the same cluster (same port, data)
#   tests/pg/cluster.sh halt | resume         stops its server, keeping the data; starts it again
#   tests/pg/cluster.sh url                   prints its connection URI
#
# The URI goes to $EV_PG_STATE/url (default build/pg/url, mode 0600), where the tests look for it.
# Without a PostgreSQL installation, start says so in one line and succeeds, and the tests skip.
set -euo pipefail

state="${EV_PG_STATE:-$(cd "$(dirname "$0")/../.." && pwd)/build/pg}"
bin="${EV_PG_BIN:-}"
if [ -z "$bin" ]; then
  for d in /usr/lib/postgresql/*/bin; do [ -x "$d/initdb" ] && bin="$d"; done
fi

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

start() {
  if [ -z "$bin" ] || { [ "$(id -u)" = 0 ] && ! id postgres >/dev/null 2>&1; }; then
    echo "cluster.sh: no PostgreSQL installation (initdb, and as root the postgres user); its tests will skip"
    return 0
  fi
  if [ -f "$state/url" ] && [ -d "$(cat "$state/dir" 2>/dev/null)" ]; then
    echo "cluster.sh: already running ($state)"
    return 0
  fi
  mkdir -p "$state"
  local dir pass port
  dir=$(mktemp -d "${base:-/tmp}/ev_pg_XXXXXX")
  chmod 700 "$dir"
  [ "$(id -u)" = 0 ] && chown postgres: "$dir"
  pass=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  printf '%s\n' "$pass" >"$dir/pwfile"
  [ "$(id -u)" = 0 ] && chown postgres: "$dir/pwfile"
  as_owner "$bin/initdb" -D "$dir/data" -U ev --pwfile="$dir/pwfile" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  rm -f "$dir/pwfile"
  echo "$dir" >"$state/dir"
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    echo "$port" >"$dir/port"
    if run_server "$dir"; then break; fi
    port=""
  done
  [ -n "$port" ] || { echo "cluster.sh: the server did not start; see $dir/server.log" >&2; exit 1; }
  local url="postgresql://ev:$pass@127.0.0.1:$port/emberveil"
  PGPASSWORD="$pass" "$bin/psql" -X -q -h 127.0.0.1 -p "$port" -U ev -d postgres \
    -c "CREATE DATABASE emberveil" >/dev/null
  (umask 077 && echo "$url" >"$state/url")
  echo "cluster.sh: PostgreSQL on 127.0.0.1:$port in $dir"
}

run_server() {
  local dir=$1
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -c port=$(cat "$dir/port") -c unix_socket_directories=$dir \
        -c max_connections=200 -c shared_buffers=128MB" start >/dev/null
}

stop() {
  local dir
  dir=$(cat "$state/dir" 2>/dev/null || true)
  rm -f "$state/url"
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
  fi
  rm -f "$state/dir"
}

case "${1:-}" in
  start)
    [ "${2:-}" = "--memory" ] && base=/dev/shm
    start
    if [ "${2:-}" = "--while" ] && [ -n "${3:-}" ] && [ -f "$state/url" ]; then
      watched=$3
      # Stops the cluster when the watched process (make) ends, also when a test step failed.
      setsid bash -c "while kill -0 $watched 2>/dev/null; do sleep 1; done; '$0' stop" \
        </dev/null >/dev/null 2>&1 &
    fi
    ;;
  stop) stop ;;
  restart)
    dir=$(cat "$state/dir")
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    run_server "$dir"
    ;;
  halt)
    dir=$(cat "$state/dir")
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  resume) run_server "$(cat "$state/dir")" ;;
  url) cat "$state/url" ;;
  *)
    echo "usage: $0 start [--while PID] | stop | restart | halt | resume | url" >&2
    exit 2
    ;;
esac
