#!/usr/bin/env bash
# Installs what the browser build needs and builds its library prefix: every
# library compiled with Emscripten from the Debian source package of the
# version installed natively (Emscripten's own ports download and fail
# offline). The prefix is cached outside the work tree, keyed by those
# versions, the compiler and this script, so CI and later runs reuse it.
# Prints the prefix's path on the last line of stdout.
set -euo pipefail

PACKAGES=(emscripten chromium dpkg-dev tcl libglm-dev nlohmann-json3-dev libcli11-dev libtweeny-dev
  libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev libbullet-dev
  librecast-dev libsqlite3-dev libfmt-dev libgtest-dev libstb-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "tether: missing packages for the browser build; run as root:" >&2
    echo "  apt-get update && $cmd" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  $cmd >&2
fi

# Debian's emcc optimiser needs its node modules.
export NODE_PATH=/usr/share/nodejs
jobs=${TETHER_WEB_JOBS:-4}

# Source package of each library, as "binary-package source-name".
LIBS=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev libbullet-dev
  librecast-dev libsqlite3-dev libfmt-dev libgtest-dev libstb-dev)
declare -A SRC VER
versions=""
for b in "${LIBS[@]}"; do
  read -r s v < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$b")
  SRC[$b]=$s
  VER[$b]=$v
  versions+="$s=$v "
done
emver=$(emcc --version | head -1)
# Raise when the build options below change, so the cache is rebuilt.
recipe=1
key=$(echo "$versions $emver recipe $recipe" | sha256sum | cut -c1-16)
cache=${TETHER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tether-web}
prefix=$cache/prefix-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# An unfinished run is picked up where it stopped: each library that was
# installed into the prefix has its mark there.
work=$cache/work-$key
mkdir -p "$work" "$prefix"
done_mark() { [ -f "$prefix/.built-$1" ]; }
log=$work/build.log
echo "tether: building the browser libraries into $prefix (log: $log)" >&2

# deb-src entries in a private apt state that mirrors the system's deb entries;
# the system's own lists are left as they are.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
srclist=$apt_dir/sources.list
: >"$srclist"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  case "$f" in
    *.list) grep -E '^deb https?://deb\.debian\.org' "$f" | sed 's/^deb /deb-src /' >>"$srclist" || true ;;
    *.sources)
      awk '
        /^Types:/ {t=$0} /^URIs:/ {u=$2} /^Suites:/ {s=$0; sub(/^Suites: */, "", s)}
        /^Components:/ {c=$0; sub(/^Components: */, "", c)} /^Signed-By:/ {k=$2}
        /^$/ {emit()} END {emit()}
        function emit() {
          if (t ~ /deb/ && u ~ /deb\.debian\.org/) {
            n = split(s, suites, " ")
            for (i = 1; i <= n; i++) printf "deb-src [signed-by=%s] %s %s %s\n", k, u, suites[i], c
          }
          t = ""; u = ""; s = ""; c = ""; k = ""
        }' "$f" >>"$srclist" ;;
  esac
done
apt_opts=(-o "Dir::Etc::SourceList=$srclist" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
updated=""
src=$cache/sources
mkdir -p "$src"
for b in libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev libbullet-dev \
  librecast-dev libsqlite3-dev libfmt-dev; do
  [ -f "$src/.fetched-${SRC[$b]}-${VER[$b]}" ] && continue
  [ -n "$updated" ] || { apt-get "${apt_opts[@]}" update -q >>"$log" 2>&1 && updated=1; }
  (cd "$src" && apt-get "${apt_opts[@]}" source -q "${SRC[$b]}=${VER[$b]}" >>"$log" 2>&1) || {
    echo "tether: could not fetch the source of ${SRC[$b]} ${VER[$b]} (see $log)" >&2
    exit 1
  }
  touch "$src/.fetched-${SRC[$b]}-${VER[$b]}"
done
srcdir() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
build() { # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  done_mark "$name" && return 0
  echo "tether:   $name" >&2
  {
    emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" &&
      cmake --build "$work/build-$name" -j "$jobs" &&
      cmake --install "$work/build-$name"
  } >>"$log" 2>&1 || {
    echo "tether: building $name for the browser failed (see $log)" >&2
    exit 1
  }
  touch "$prefix/.built-$name"
}

build SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
build SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# WAV and OGG through the decoders built into SDL2_mixer; no other codec.
build SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build bullet "$(srcdir bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON
build recast "$(srcdir recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
build fmt "$(srcdir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
build googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON \
  -DCMAKE_CXX_FLAGS=-fexceptions

# SQLite: its configure makes the amalgamation natively, emcc compiles it.
done_mark SQLite || {
echo "tether:   SQLite" >&2
{
  sq=$(srcdir sqlite3)
  mkdir -p "$work/build-sqlite"
  cd "$work/build-sqlite"
  "$sq/configure" --disable-tcl &&
    make sqlite3.c &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$prefix/include/" &&
    mkdir -p "$prefix/lib/pkgconfig" &&
    printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
      'Name: SQLite' 'Description: SQL database engine' "Version: ${VER[libsqlite3-dev]%%-*}" \
      'Libs: -L${libdir} -lsqlite3' 'Cflags: -I${includedir}' >"$prefix/lib/pkgconfig/sqlite3.pc"
} >>"$log" 2>&1 || {
  echo "tether: building SQLite for the browser failed (see $log)" >&2
  exit 1
}
touch "$prefix/.built-SQLite"
}

# stb's image reader and PNG writer: Debian's libstb-dev has their single
# headers; their implementations are compiled here.
done_mark stb || {
  echo "tether:   stb" >&2
  {
    mkdir -p "$work/build-stb" "$prefix/include/stb" "$prefix/lib/pkgconfig" &&
      cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/" &&
      printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
        >"$work/build-stb/stb.c" &&
      emcc -O2 -c "$work/build-stb/stb.c" -I"$prefix/include/stb" -o "$work/build-stb/stb.o" &&
      emar rcs "$prefix/lib/libstb.a" "$work/build-stb/stb.o" &&
      printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
        'Name: stb' 'Description: single-file image libraries' "Version: ${VER[libstb-dev]%%-*}" \
        'Libs: -L${libdir} -lstb' 'Cflags: -I${includedir}/stb' >"$prefix/lib/pkgconfig/stb.pc"
  } >>"$log" 2>&1 || {
    echo "tether: building stb for the browser failed (see $log)" >&2
    exit 1
  }
  touch "$prefix/.built-stb"
}

# SDL2_mixer's CMake build installs no pkg-config file; the game finds it by one.
printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
  'Name: SDL2_mixer' 'Description: mixer library for SDL' "Version: ${VER[libsdl2-mixer-dev]%%+*}" \
  'Requires: sdl2' 'Libs: -L${libdir} -lSDL2_mixer' 'Cflags: -I${includedir}/SDL2' \
  >"$prefix/lib/pkgconfig/SDL2_mixer.pc"

# Header-only libraries: their headers and CMake files, under the prefix so the
# cross build never searches the host's /usr/include.
for h in glm nlohmann CLI tweeny; do
  [ -d "/usr/include/$h" ] && cp -r "/usr/include/$h" "$prefix/include/"
done
mkdir -p "$prefix/share/cmake"
for c in glm nlohmann_json CLI11; do
  cp -r "/usr/share/cmake/$c" "$prefix/share/cmake/"
done

echo "$versions" >"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
