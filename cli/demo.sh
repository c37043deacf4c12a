#!/usr/bin/env bash
# A short scripted zenka session against a kvexsim of its own on free ports:
# log in, live quotes, a buy that fills and its close, a resting order
# cancelled, positions and funds; then the simulator stops. Ends by itself; exit 0 when every step
# did what it shows.
#
#   cli/demo.sh --bin DIR --sim KVEXSIM [--duration SECONDS]
#
# DIR holds the zenka program; --duration is how long the quotes run
# (default 5). Used by `./run demo` and, short, by the test suite.
set -euo pipefail

bin= sim= duration=5
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$2; shift 2 ;;
    --sim) sim=$2; shift 2 ;;
    --duration) duration=$2; shift 2 ;;
    *) echo "demo: unknown option $1" >&2; exit 2 ;;
  esac
done
zenka_bin="$bin/zenka"
[ -x "$zenka_bin" ] || { echo "demo: no zenka program in '$bin'" >&2; exit 2; }
[ -x "$sim" ] || { echo "demo: no kvexsim program at '$sim'" >&2; exit 2; }

work=$(mktemp -d)
sim_pid=
stop_sim() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_sim EXIT

if [ -t 1 ]; then bold=$'\e[1m' dim=$'\e[2m' plain=$'\e[0m'; else bold= dim= plain=; fi
say() { printf '\n%s# %s%s\n' "$dim" "$*" "$plain"; }
show() { printf '%s$ zenka %s%s\n' "$bold" "$*" "$plain"; }
zenka() { "$zenka_bin" "$@"; }

# kvexsim on free ports; its first line names them.
mkfifo "$work/address"
"$sim" --trade-port 0 --quote-port 0 --tick-ms 250 >"$work/address" 2>"$work/kvexsim.log" &
sim_pid=$!
exec 3<"$work/address"
if ! read -r -t 10 address <&3; then
  echo "demo: kvexsim did not start:" >&2
  cat "$work/kvexsim.log" >&2
  exit 1
fi
exec 3<&-
trade=${address#trade=}; trade=${trade%% *}
quote=${address##*quote=}

export ZENKA_FRONT="tcp://$trade" ZENKA_MD_FRONT="tcp://$quote"
export ZENKA_USER=10001 ZENKA_PASSWORD=123456

say "kvexsim runs on trade=$trade quote=$quote; account $ZENKA_USER (ZENKA_USER, ZENKA_PASSWORD)"

# The built-in instruments' months follow the trading day: the demo takes the
# SHFE contracts kvexsim lists today.
say "the instruments of SHFE"
show "instruments SHFE"
zenka instruments SHFE | tee "$work/shfe"
contract() { awk -v p="$1" 'NR > 1 && $1 ~ ("^" p "[0-9]+$") { print $1; exit }' "$work/shfe"; }
rb=$(contract rb) cu=$(contract cu) au=$(contract au)
[ -n "$rb" ] && [ -n "$cu" ] && [ -n "$au" ] ||
  { echo "demo: kvexsim lists no rb, cu or au contract on SHFE" >&2; exit 1; }

say "live quotes for ${duration} s (a table refreshed in place on a terminal)"
show "quotes $rb $cu $au --duration $duration"
zenka quotes "$rb" "$cu" "$au" --duration "$duration"

say "a market buy: it fills against the book"
show "buy $rb 2"
zenka buy "$rb" 2

say "close it again: on SHFE today's lots go out as a close-today"
show "sell $rb 2 --close"
zenka sell "$rb" 2 --close

say "a limit buy under the market: it rests in the book"
show "buy $rb 1 3100"
zenka buy "$rb" 1 3100 | tee "$work/resting"
sysid=$(awk '$2 == "order" { print $3; exit }' "$work/resting")
[ -n "$sysid" ] || { echo "demo: the resting order has no OrderSysID" >&2; exit 1; }

say "cancel it by its OrderSysID"
show "cancel $sysid"
zenka cancel "$sysid"

say "orders, positions and funds"
show "orders"
zenka orders
show "positions"
zenka positions
show "funds"
zenka funds

say "the same for scripts: one JSON object per line"
show "positions --json"
zenka positions --json

say "done; kvexsim stops"
