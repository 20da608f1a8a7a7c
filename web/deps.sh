#!/usr/bin/env bash
# Builds the libraries of the browser build into build-web/deps, once, from the Debian source
# packages of the versions the desktop build is linked against. Emscripten's ports download
# their sources, so they are never used. Each library leaves a stamp; a stamped one is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build-web/deps
src=$deps/src
mkdir -p "$deps" "$src"
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc 2>/dev/null || echo 2)

# binary package of the desktop build -> its source package, in build order
LIBS=(libsdl2-dev libbox2d-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev libsqlite3-dev)

stamp_of() { echo "$deps/.built-$1"; }

# Fetches the source packages not yet unpacked. apt gets a source list and state of its own
# (deb-src twins of the machine's Debian entries) in a temporary directory, so the machine's
# apt set-up is left as it was.
fetch_sources() {
  local want=()
  for b in "${LIBS[@]}"; do
    local s v
    s=$(dpkg-query -W -f='${source:Package}' "$b")
    v=$(dpkg-query -W -f='${source:Version}' "$b")
    [ -f "$(stamp_of "$s")" ] || [ -d "$src/$s" ] || want+=("$s=$v")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  local tmp codename
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$tmp/parts" "$tmp/lists/partial" "$tmp/cache/archives/partial"
  # One-line entries: "deb [opts] URI SUITE COMPONENTS..." of this release's suites.
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    awk -v c="$codename" '$1 == "deb" { s = ($2 ~ /^\[/) ? $4 : $3; if ($2 ~ /^\[/ && $2 !~ /\]$/) s = "";
        if (s ~ "^" c "(-updates|-security)?$") { $1 = "deb-src"; print } }' >"$tmp/parts/one-line.list"
  # deb822 stanzas of this release's suites, turned into deb-src ones.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      { ok = 0; n = split($0, lines, "\n"); out = "";
        for (i = 1; i <= n; i++) {
          l = lines[i];
          if (l ~ /^Types:/) l = "Types: deb-src";
          if (l ~ /^Suites:/) { m = split(l, w, /[ \t]+/); for (j = 2; j <= m; j++) if (w[j] ~ "^" c "(-updates|-security)?$") ok = 1 }
          out = out l "\n" }
        if (ok && $0 ~ /Types:.*deb/) print out }' "$f" >"$tmp/parts/$(basename "$f")"
  done
  local apt=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$tmp/parts"
    -o Dir::State::Lists="$tmp/lists" -o Dir::Cache="$tmp/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
  echo "web: fetching Debian sources: ${want[*]}"
  apt-get "${apt[@]}" -qq update || { sleep 5; apt-get "${apt[@]}" -qq update; }
  if ! (cd "$src" && apt-get "${apt[@]}" -qq source "${want[@]}" >/dev/null); then
    # The archive keeps only its current versions: when a machine's installed one has gone
    # (an update not yet installed), take the archive's.
    echo "web: not every installed version is in the archive; fetching its current ones" >&2
    for w in "${want[@]}"; do rm -rf "${src:?}/${w%%=*}"-[0-9]*; done
    rm -f "$src"/*.dsc "$src"/*.tar.* "$src"/*.diff.gz
    (cd "$src" && apt-get "${apt[@]}" -qq source "${want[@]%%=*}" >/dev/null)
  fi
  # Unpacked trees are named PACKAGE-UPSTREAMVERSION; give each its package's name.
  for w in "${want[@]}"; do
    local s=${w%%=*} d
    d=$(find "$src" -maxdepth 1 -type d -name "$s-[0-9]*" | head -1)
    [ -n "$d" ] || { echo "web: source of $s did not unpack" >&2; exit 1; }
    rm -rf "${src:?}/$s"
    mv "$d" "$src/$s"
  done
  rm -f "$src"/*.dsc "$src"/*.tar.* "$src"/*.diff.gz
}

cmake_lib() { # cmake_lib SOURCE-PACKAGE [cmake options...]
  local s=$1; shift
  [ -f "$(stamp_of "$s")" ] && return 0
  echo "web: building $s"
  local b=$deps/build/$s
  rm -rf "$b" && mkdir -p "$deps/build"
  emcmake cmake -S "$src/$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  rm -rf "$b" "${src:?}/$s"
  touch "$(stamp_of "$s")"
}

# SQLite's Debian source has no amalgamation: its configure and `make sqlite3.c` (tclsh) make
# one natively; emcc compiles it single-threaded, as the browser has no threads here. One page
# is the only user of its file system, so the exclusive locking mode serves, which keeps the
# write-ahead log's index in memory instead of a shared-memory file the browser cannot map.
sqlite_lib() {
  local s=sqlite3
  [ -f "$(stamp_of "$s")" ] && return 0
  echo "web: building $s"
  local b=$deps/build/$s
  rm -rf "$b" && mkdir -p "$b" "$deps/include" "$deps/lib"
  (cd "$b" && "$src/$s/configure" --disable-tcl >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1) ||
    { tail -30 "$b.log" >&2; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$deps/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$deps/include/"
  rm -rf "$b" "${src:?}/$s"
  touch "$(stamp_of "$s")"
}

# Waits for background builds; fails if any failed.
wait_all() {
  local failed=0
  for pid in "$@"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "web: a library build failed (logs in build-web/deps/build)" >&2; exit 1; }
}

fetch_sources
# Independent libraries build at once (SDL2's configure checks take longest); the two SDL
# add-ons follow SDL2 and freetype.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF &
sdl=$!
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
ft=$!
others=()
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &
others+=($!)
cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON &
others+=($!)
sqlite_lib &
others+=($!)
wait_all "$sdl" "$ft"
cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &
others+=($!)
cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF &
others+=($!)
wait_all "${others[@]}"
rm -rf "$deps/build"
rmdir "$src" 2>/dev/null || true
