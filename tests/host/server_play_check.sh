#!/usr/bin/env bash
# Plays a recorded battle headless with the in-process game server, twice with one save folder:
# the first run registers an account and the battle's rewards land in the server's database; the
# second plays the same account, whose store then holds both battles' gold; with the database
# removed, a third registers anew. Bad --server values
# stop the program with exit code 2.
set -euo pipefail
program=$1 content=$2 replay=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  "$program" --headless --battle 0:0:1 --input "$replay" --frames 9400 --server local --content "$content" \
    --save-dir "$work/save" 2>"$work/log$1" | tail -n 1
}
query() { sqlite3 "$work/save/server.db" "$1"; }

first=$(run 1)
echo "first:  $first"
[[ "$first" == *" scene=3 result=1 "* ]] || { echo "the battle was not won with the server on"; exit 1; }
account=$(cat "$work/save/server_account_local")
[[ "$account" =~ ^[0-9a-f]{16}$ ]] || { echo "no account number kept: '$account'"; exit 1; }
[[ "$(query 'SELECT COUNT(*) FROM accounts')" == 1 ]] || { echo "expected one account"; exit 1; }
gold1=$(query "SELECT gold FROM accounts WHERE printf('%016x', id) = '$account'")
[[ "$gold1" -gt 0 ]] || { echo "the battle's gold did not reach the server (gold '$gold1')"; exit 1; }
[[ "$(query 'SELECT COUNT(*) FROM units')" -ge 1 ]] || { echo "no hero reached the server"; exit 1; }
[[ "$(query 'SELECT COUNT(*) FROM items')" -ge 1 ]] || { echo "no item reached the server"; exit 1; }
if grep -q -e "SEND ERROR" -e "NETERRORPOP" -e "refused" "$work/log1"; then
  echo "the exchange raised an error:"; grep -e "SEND ERROR" -e "NETERRORPOP" -e "refused" "$work/log1"; exit 1
fi

second=$(run 2)
echo "second: $second"
[[ "$(query 'SELECT COUNT(*) FROM accounts')" == 1 ]] || { echo "the second run registered another account"; exit 1; }
grep -q "playing account $account" "$work/log2" || { echo "the second run did not play account $account"; exit 1; }
gold2=$(query "SELECT gold FROM accounts WHERE printf('%016x', id) = '$account'")
[[ "$gold2" -gt "$gold1" ]] || { echo "the second battle's gold is not kept ($gold1 then $gold2)"; exit 1; }
echo "account $account: gold $gold1 then $gold2"

# A database removed while the account number was kept: the next run registers anew.
rm -f "$work/save/server.db" "$work/save/server.db-wal" "$work/save/server.db-shm"
third=$(run 3)
grep -q "registering anew" "$work/log3" || { echo "a missing account was not registered anew"; exit 1; }
[[ "$(cat "$work/save/server_account_local")" != "$account" ]] || { echo "the old number was kept"; exit 1; }
[[ "$(query 'SELECT COUNT(*) FROM accounts')" == 1 ]] || { echo "expected one new account"; exit 1; }

for bad in "1.2.3:20212" "127.0.0.1:0" "127.0.0.1:65536" "localhost:20212" "127.0.0.1"; do
  set +e
  "$program" --headless --server "$bad" --content "$content" --save-dir "$work/bad" >/dev/null 2>&1
  rc=$?
  set -e
  [[ $rc == 2 ]] || { echo "--server $bad: exit $rc, not 2"; exit 1; }
done
set +e
"$program" --headless --offline --server local --content "$content" --save-dir "$work/bad" >/dev/null 2>&1
rc=$?
set -e
[[ $rc == 2 ]] || { echo "--offline with --server: exit $rc, not 2"; exit 1; }
echo "ok"
