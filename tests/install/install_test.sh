#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and uses it as a user would:
# programs built against it once with CMake find_package(zenka) and once with
# pkg-config (the repository's examples/ too, when there are any), one of each
# run against the installed kvexsim, the installed zenka run, and a Debian
# package built by cpack.
#
#   tests/install/install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then kill -TERM "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }
prefix=$tmp/prefix
# The libraries' directory under the prefix: lib/<multiarch triplet> on a
# multiarch system, lib elsewhere or when the build was configured so.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in $build/CMakeCache.txt"
if [ -f /etc/debian_version ] && arch=$(gcc -print-multiarch 2>/dev/null) && [ -n "$arch" ] &&
   ! grep -q '^CMAKE_INSTALL_LIBDIR:PATH=lib$' "$build/CMakeCache.txt"; then
  [ "$libdir" = "lib/$arch" ] || fail "libraries go to $libdir, not the multiarch lib/$arch"
fi

echo "== cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }
for f in "$libdir"/libzenkatrade.so "$libdir"/libzenkaquote.so include/zenka/ZenkaOrvuTraderApi.h \
         include/zenka/ZenkaOrvuMdApi.h include/zenka/ZenkaOrvuFields.h \
         include/zenka/ZenkaOrvuExtensions.h bin/zenka bin/kvexsim \
         "$libdir"/cmake/zenka/zenkaConfig.cmake "$libdir"/pkgconfig/zenka-trade.pc \
         "$libdir"/pkgconfig/zenka-quote.pc; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
for lib in zenkatrade zenkaquote; do
  soname=$(readelf -d "$prefix/$libdir/lib$lib.so" | sed -n 's/.*Library soname: \[\(.*\)\].*/\1/p')
  [ "$soname" = "lib$lib.so.1" ] || fail "lib$lib.so has SONAME '$soname'"
  [ -e "$prefix/$libdir/$soname" ] || fail "$soname not installed"
done
# Only the public interface is installed: no internal header.
[ "$(ls "$prefix/include/zenka" | grep -vc '^ZenkaOrvu')" = 0 ] || fail "internal headers installed"

examples=
if compgen -G "$src/examples/*.cpp" >/dev/null; then
  examples=$(printf '%s;' "$src"/examples/*.cpp)
fi

echo "== find_package(zenka)"
cmake -S "$src/tests/install/consumer" -B "$tmp/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
      -DZENKA_EXAMPLES="$examples" >"$tmp/consumer.log" 2>&1 || { cat "$tmp/consumer.log"; fail "configure"; }
cmake --build "$tmp/cmake-build" -j 2 >>"$tmp/consumer.log" 2>&1 || { cat "$tmp/consumer.log"; fail "build"; }

echo "== pkg-config"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
mkdir -p "$tmp/pc"
pc_build() { # output source packages...
  local out=$1 source=$2; shift 2
  # shellcheck disable=SC2046
  c++ -std=c++11 -Wall -Wextra -o "$tmp/pc/$out" "$source" $(pkg-config --cflags --libs "$@") \
      -pthread -Wl,-rpath,"$prefix/$libdir" || fail "pkg-config build of $source"
}
pc_build trade_probe "$src/tests/install/consumer/trade_probe.cpp" zenka-trade
pc_build quote_probe "$src/tests/install/consumer/quote_probe.cpp" zenka-quote
if [ -n "$examples" ]; then
  for e in "$src"/examples/*.cpp; do pc_build "example_$(basename "$e" .cpp)" "$e" zenka-trade zenka-quote; done
fi

echo "== against the installed kvexsim"
mkfifo "$tmp/address"
"$prefix/bin/kvexsim" --trade-port 0 --quote-port 0 --tick-ms 100 --no-calendar >"$tmp/address" 2>"$tmp/sim.log" &
sim_pid=$!
exec 3<"$tmp/address"
read -r -t 10 address <&3 || { cat "$tmp/sim.log"; fail "installed kvexsim did not start"; }
trade=${address#trade=}; trade=${trade%% *}
quote=${address##*quote=}
run() { timeout 30 "$@" || fail "$* failed"; }
run "$tmp/cmake-build/trade_probe" "tcp://$trade" 10001 123456
run "$tmp/pc/trade_probe" "tcp://$trade" 10002 123456
run "$tmp/cmake-build/quote_probe" "tcp://$quote" 10001 123456
run "$tmp/pc/quote_probe" "tcp://$quote" 10001 123456
run "$prefix/bin/zenka" --md-front "tcp://$quote" --user 10001 --password 123456 quotes rb2505 --count 1

echo "== cpack -G DEB"
mkdir -p "$tmp/deb"
(cd "$tmp/deb" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/deb/zenka_*.deb) || fail "no package"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/$libdir/libzenkatrade.so.1 ./usr/$libdir/libzenkaquote.so.1 \
         ./usr/include/zenka/ZenkaOrvuTraderApi.h ./usr/bin/zenka ./usr/bin/kvexsim \
         ./usr/$libdir/cmake/zenka/zenkaConfig.cmake ./usr/$libdir/pkgconfig/zenka-trade.pc; do
  grep -q " $f" <<<"$contents" || fail "$f missing from $(basename "$deb")"
done
# Programs and libraries in the package are stripped; debug information, when
# the build has it, is in the separate -dbgsym package.
root=$tmp/unpacked
dpkg-deb -x "$deb" "$root"
for f in "$root"/usr/bin/zenka "$root"/usr/bin/kvexsim "$root/usr/$libdir"/libzenkatrade.so.1.* \
         "$root/usr/$libdir"/libzenkaquote.so.1.*; do
  [ -e "$f" ] || fail "${f#"$root"/} missing from $(basename "$deb")"
  file -L "$f" | grep -q ', stripped' || fail "${f#"$root"/} is not stripped in $(basename "$deb")"
done
if readelf -S "$build/libzenkatrade.so" | grep -q '\.debug_info'; then
  ls "$tmp"/deb/zenka-dbgsym_*.ddeb >/dev/null 2>&1 || fail "no debug symbols package beside $(basename "$deb")"
fi
echo "install test: ok"
