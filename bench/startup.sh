#!/usr/bin/env bash
# How fast the program starts, as ratios of commands measured side by side in one hyperfine run:
#   1. toolshed --version against a bare C++ program that prints one line (goal: within 2x);
#   2. toolshed --version-info over a folder of PE files against Debian's pefile loading only the
#      resources of the same files, whole processes both (goal: at least 100x);
#   3. and 4. with --before: toolshed -? (engine loaded and freed) and --version-info of one file,
#      this build against another build of the program (an older commit, say).
#
# Usage: bench/startup.sh [--build DIR] [--pe-folder DIR] [--before OTHER_TOOLSHED]
# The PE folder defaults to the 64-bit DLLs of Debian's wine64 package; without it, the second
# comparison is left out. Needs hyperfine and python3-pefile (Debian packages of those names).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
pe_folder=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
before=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --pe-folder) pe_folder=$2; shift 2 ;;
    --before) before=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--pe-folder DIR] [--before OTHER_TOOLSHED]" >&2; exit 2 ;;
    esac
done
command -v hyperfine >/dev/null || { echo "needs hyperfine: apt-get install hyperfine" >&2; exit 1; }
toolshed=$PWD/$build/bin/toolshed
[ -x "$toolshed" ] || { echo "no program at $toolshed; build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints, from hyperfine's JSON, each command's median wall time and mean processor time (user
# and system), each with its ratio to the first command's. The median, and the processor time,
# since the machine may be busy with other work.
ratios() {
    python3 - "$1" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
wall = results[0]["median"]
cpu = results[0]["user"] + results[0]["system"]
print("  %10s %7s %8s %7s  %s" % ("median ms", "ratio", "cpu ms", "ratio", "command"))
for r in results:
    used = r["user"] + r["system"]
    print("  %10.3f %6.2fx %8.3f %6.2fx  %s" % (r["median"] * 1e3, r["median"] / wall,
                                             used * 1e3, used / cpu, r["command"][:80]))
EOF
}

# Runs the commands (no shell between, so a millisecond is a millisecond) and shows the ratios.
compare() {
    local title=$1
    shift
    echo "$title"
    hyperfine -N --warmup 5 --min-runs 20 --style none --export-json "$work/result.json" "$@" \
        >/dev/null
    ratios "$work/result.json"
}

printf '#include <cstdio>\nint main() { std::puts("bare 1.0"); }\n' >"$work/bare.cpp"
${CXX:-c++} -O2 -o "$work/bare" "$work/bare.cpp"
compare "1. --version against a bare C++ program" "$toolshed --version" "$work/bare"

if [ -d "$pe_folder" ]; then
    mapfile -t pe_files < <(find "$pe_folder" -maxdepth 1 -type f | sort)
    cat >"$work/pefile_resources.py" <<'EOF'
import sys
import pefile
RESOURCE = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]
for path in sys.argv[1:]:
    try:
        pefile.PE(path, fast_load=True).parse_data_directories(directories=[RESOURCE])
    except pefile.PEFormatError:
        pass
EOF
    compare "2. --version-info over ${#pe_files[@]} PE files of $pe_folder against pefile" \
        "$toolshed --version-info ${pe_files[*]}" \
        "/usr/bin/python3 $work/pefile_resources.py ${pe_files[*]}"
    one=${pe_files[0]}
else
    echo "2. left out: no folder $pe_folder (apt-get install wine64)"
    one=$toolshed
fi

if [ -n "$before" ]; then
    # -? loads the engine; both builds use this build's engine on an empty home.
    export TOOLSHED_ENGINE=$PWD/$build/lib/libtoolshed.so TOOLSHED_HOME=$work/home
    export TOOLSHED_REGISTRY=$work/home/system.reg
    mkdir -p "$work/home"
    compare "3. -? (engine loaded and freed): this build against $before" "$toolshed -?" "$before -?"
    compare "4. --version-info of one file: this build against $before" \
        "$toolshed --version-info $one" "$before --version-info $one"
fi
