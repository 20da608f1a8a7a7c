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
# The job limit of ./run (CMAKE_BUILD_PARALLEL_LEVEL). The libraries are configured at once but
# compiled one at a time (the lock below), each with every job.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
compiling() { flock "$deps/.compiling" "$@"; }

# binary package of the desktop build -> its source package, in build order
LIBS=(libsdl2-dev libbox2d-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev nlohmann-json3-dev libsqlite3-dev)

# How each library is built. A stamp holds its source version and recipe: a library whose
# stamp is missing or says otherwise is built again, so a changed recipe takes effect on every
# machine that built the old one. The C libraries are built for size (-Os): bytes are what a
# first visit waits for, and none of them runs hot per frame.
SIZE="-Os -DNDEBUG"
declare -A RECIPE=(
  # The game opens no joystick, haptic, sensor or power device: without them SDL also drops
  # its game controller database.
  [libsdl2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF"
  [freetype]="-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
    -DFT_DISABLE_BROTLI=ON"
  [box2d]="-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"
  [nlohmann-json3]="-DJSON_BuildTests=OFF -DJSON_Install=ON"
  [libsdl2-ttf]="-DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF"
  # Sound effects are made by the game as samples: no music decoder is needed.
  [libsdl2-mixer]="-DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF
    -DSDL2MIXER_OPUS=OFF"
  [sqlite3]="-DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_UTF16
    -DSQLITE_OMIT_JSON -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_DECLTYPE
    -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_UNTESTABLE"
)

# FreeType's modules: the game's one font is TrueType, hinted lightly by the auto-hinter and
# drawn by the smooth rasterizer.
FT_MODULES="autofit_module_class tt_driver_class sfnt_module_class ft_smooth_renderer_class"
declare -A EXTRA=([freetype]="modules: $FT_MODULES")

source_of() { dpkg-query -W -f='${source:Package}' "$1"; }
stamp_of() { echo "$deps/.built-$1"; }
# What a library's stamp must say: its source version, the size flags and its recipe.
want_stamp() { echo "$(dpkg-query -W -f='${source:Version}' "$(binary_of "$1")") $SIZE ${RECIPE[$1]} ${EXTRA[$1]:-}" | tr -s ' \n' ' '; }
binary_of() { local b; for b in "${LIBS[@]}"; do [ "$(source_of "$b")" = "$1" ] && { echo "$b"; return; }; done; }
fresh() { [ -f "$(stamp_of "$1")" ] && [ "$(cat "$(stamp_of "$1")")" = "$(want_stamp "$1")" ]; }
stamp() { want_stamp "$1" >"$(stamp_of "$1")"; }

# Fetches the source packages not yet unpacked. apt gets a source list and state of its own
# (deb-src twins of the machine's Debian entries) in a temporary directory, so the machine's
# apt set-up is left as it was.
fetch_sources() {
  local want=()
  for b in "${LIBS[@]}"; do
    local s v
    s=$(dpkg-query -W -f='${source:Package}' "$b")
    v=$(dpkg-query -W -f='${source:Version}' "$b")
    fresh "$s" || [ -d "$src/$s" ] || want+=("$s=$v")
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

cmake_lib() { # cmake_lib SOURCE-PACKAGE
  local s=$1
  fresh "$s" && return 0
  echo "web: building $s"
  local b=$deps/build/$s
  rm -rf "$b" && mkdir -p "$deps/build"
  # shellcheck disable=SC2086 # the recipe is a list of options
  emcmake cmake -S "$src/$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$SIZE" -DCMAKE_CXX_FLAGS_RELEASE="$SIZE" \
    -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DBUILD_SHARED_LIBS=OFF ${RECIPE[$s]} >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  compiling cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  rm -rf "$b" "${src:?}/$s"
  stamp "$s"
}

# FreeType with only FT_MODULES registered: the other drivers are then never linked.
freetype_modules() {
  fresh freetype && return 0
  local f=$src/freetype/include/freetype/config/ftmodule.h
  [ -f "$f" ] || { echo "web: no $f in FreeType's source" >&2; exit 1; }
  : >"$f"
  for m in $FT_MODULES; do
    case $m in
      *_driver_class) echo "FT_USE_MODULE( FT_Driver_ClassRec, $m )" ;;
      *_renderer_class) echo "FT_USE_MODULE( FT_Renderer_Class, $m )" ;;
      *) echo "FT_USE_MODULE( FT_Module_Class, $m )" ;;
    esac >>"$f"
  done
}

# SQLite's Debian source has no amalgamation: its configure and `make sqlite3.c` (tclsh) make
# one natively; emcc compiles it single-threaded, as the browser has no threads here. One page
# is the only user of its file system, so the exclusive locking mode serves, which keeps the
# write-ahead log's index in memory instead of a shared-memory file the browser cannot map.
# What the store never calls is left out (extensions, UTF-16, JSON, tracing, ...).
sqlite_lib() {
  local s=sqlite3
  fresh "$s" && return 0
  echo "web: building $s"
  local b=$deps/build/$s
  rm -rf "$b" && mkdir -p "$b" "$deps/include" "$deps/lib"
  (cd "$b" && "$src/$s/configure" --disable-tcl >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1) ||
    { tail -30 "$b.log" >&2; exit 1; }
  # shellcheck disable=SC2086 # the size flags and the recipe are lists of options
  compiling emcc $SIZE ${RECIPE[$s]} -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  rm -f "$deps/lib/libsqlite3.a"
  emar rcs "$deps/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$deps/include/"
  rm -rf "$b" "${src:?}/$s"
  stamp "$s"
}

# Waits for background builds; fails if any failed.
wait_all() {
  local failed=0
  for pid in "$@"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "web: a library build failed (logs in build-web/deps/build)" >&2; exit 1; }
}

fetch_sources
freetype_modules
# Independent libraries build at once (SDL2's configure checks take longest); the two SDL
# add-ons follow SDL2 and freetype.
cmake_lib libsdl2 &
sdl=$!
cmake_lib freetype &
ft=$!
others=()
for s in box2d nlohmann-json3; do
  cmake_lib "$s" &
  others+=($!)
done
sqlite_lib &
others+=($!)
wait_all "$sdl" "$ft"
for s in libsdl2-ttf libsdl2-mixer; do
  cmake_lib "$s" &
  others+=($!)
done
wait_all "${others[@]}"
rm -rf "$deps/build" "$deps/.compiling"
rmdir "$src" 2>/dev/null || true
