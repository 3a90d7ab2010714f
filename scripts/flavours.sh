# Sourced by scripts/test, scripts/build-windows, scripts/check-windows-folders
# and scripts/install-deps: the steps of the full test and the Windows
# flavours, one line each, and the -j option the scripts share.

# The Windows flavours, one line each: the folder scripts/build-windows fills
# (dist/Velkora-FOLDER; the Visual C++ ones also give dist/velkora_c-BITS),
# which is also the name of the flavour's CMake presets and of its step of
# scripts/test; the tool chain file (cmake/TOOLCHAIN.cmake) the presets and
# a consumer of that folder build with; and the groups of packages (the
# arrays of scripts/install-deps) its step needs beside the native ones.
# A new flavour of the two tool chain families (its folder ends in -mingw
# or -msvc) is a line here, its tool chain file, its configure, build,
# test and workflow presets in CMakePresets.json and its rows in the
# README's tables of the Windows folders and of the presets; the test
# flavours_presets_and_readme_agree (tests/flavours/check.cmake) says which
# of those is missing. A new family also needs its case where the scripts
# and CMake tell the families apart by that ending: the gathers of
# scripts/build-windows, the linking text's template in
# cmake/WindowsLinking.cmake and the refusals of the configure (CMakeLists.txt).
velkora_windows=(
  "win32-mingw i686-w64-mingw32 mingw wine"
  "win32-msvc i686-pc-windows-msvc-clang msvc mingw wine"
  "win64-mingw x86_64-w64-mingw32 mingw wine"
  "win64-msvc x86_64-pc-windows-msvc-clang msvc mingw wine"
)

# The steps of scripts/test in the order it runs them, each with the groups
# of packages it needs (the Windows flavours' from the list above). A step
# is the CMake workflow preset of its name, which configures, builds and
# tests the presets of that name (bench is only built: bench/run runs it);
# but folders, the Windows folders of scripts/build-windows, checked against
# the programs of the memcheck step.
velkora_steps=(
  "sanitize native"
  "tsan native"
  "fuzz native fuzzing"
)
for velkora_flavour in "${velkora_windows[@]}"; do
  velkora_steps+=("${velkora_flavour%% *} native ${velkora_flavour#* * }")
done
unset velkora_flavour
velkora_steps+=(
  "arm64 native arm64"
  "bench native benchmarks"
  "memcheck native callers"
  "folders native callers mingw msvc wine"
)

# The step names, one a line.
velkora_step_names() {
  local line
  for line in "${velkora_steps[@]}"; do echo "${line%% *}"; done
}

# The package groups of the step $1; fails for a name that is no step.
velkora_step_groups() {
  local line
  for line in "${velkora_steps[@]}"; do
    if [ "${line%% *}" = "$1" ]; then
      echo "${line#* }"
      return 0
    fi
  done
  return 1
}

# Starts wine in a fresh prefix of its own (WINEPREFIX, exported, and
# VELKORA_WINE_PREFIX, which tells a script run from this one that the
# prefix is already served) with one persistent server, and on exit stops
# the server, waits for it, and removes the prefix and the folders $@.
# Debian's wineserver script starts the server with -p0, so that a server a
# test program starts stops as soon as no wine program is left: parallel
# tests would start and stop it many times, each program racing with a
# server that is starting or shutting down, and paying for a new one; the
# later -p wins. Its output goes nowhere, so that a server left behind by a
# run that was killed cannot hold the log open.
velkora_start_wine() {
  WINEPREFIX=$(mktemp -d)
  VELKORA_WINE_PREFIX=$WINEPREFIX
  export WINEPREFIX VELKORA_WINE_PREFIX
  velkora_wine_leftovers=("$WINEPREFIX" "$@")
  trap '{ wineserver -k && wineserver -w; } > /dev/null 2>&1 || true
        rm -rf "${velkora_wine_leftovers[@]}"' EXIT
  wineserver -p < /dev/null > /dev/null 2>&1
  WINEDEBUG=-all wineboot --init > /dev/null 2>&1 || true
}

# Reads "-j N" (or "-jN") from the arguments: sets jobs (default: one per
# processor) and leaves the other arguments, in order, in velkora_args.
# Fails on a -j without a positive number.
velkora_jobs() {
  jobs=$(nproc)
  velkora_args=()
  while [ $# -gt 0 ]; do
    case $1 in
      -j) [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || return 1; jobs=$2; shift 2 ;;
      -j*) [[ ${1#-j} =~ ^[1-9][0-9]*$ ]] || return 1; jobs=${1#-j}; shift ;;
      *) velkora_args+=("$1"); shift ;;
    esac
  done
}
