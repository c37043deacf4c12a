#!/bin/sh
# Runs an example program against a kvexsim child on free ports.
#
#     run_with_kvexsim.sh KVEXSIM PROGRAM ARG...
#
# Starts KVEXSIM with both ports 0 and the built-in instruments as written
# (rb2505, ...: the ids the tests pass), reads its first line
# (trade=HOST:PORT quote=HOST:PORT), replaces the arguments @TRADE@ and @QUOTE@
# by tcp://HOST:PORT of each service, runs PROGRAM and stops the simulator. The
# exit status is the program's (1 if the simulator did not come up).
set -u
sim=$1
shift
dir=$(mktemp -d)
"$sim" --trade-port 0 --quote-port 0 --tick-ms 50 --no-calendar >"$dir/out" 2>"$dir/err" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

line=
tries=0
while [ $tries -lt 100 ]; do
    line=$(head -n 1 "$dir/out")
    case $line in trade=*' 'quote=*) break ;; esac
    kill -0 "$pid" 2>/dev/null || break
    tries=$((tries + 1))
    sleep 0.1
done
case $line in
    trade=*' 'quote=*) ;;
    *) echo "kvexsim did not start:" >&2; cat "$dir/err" >&2; exit 1 ;;
esac
trade=${line#trade=}
trade=${trade%% *}
quote=${line##*quote=}

program=$1
shift
for arg in "$@"; do
    case $arg in
        @TRADE@) arg="tcp://$trade" ;;
        @QUOTE@) arg="tcp://$quote" ;;
    esac
    set -- "$@" "$arg"
    shift
done
"$program" "$@"
