#!/usr/bin/env bash
# What a whole `toolshed --list` costs against `toolshed --version-info` over the same module
# files (goal: at most 5x), on a generated machine of 20 installations and 2,000 plug-ins that
# each match every installation (40,000 plug-in items), built by toolshed_list_machine. Both as
# text and as JSON, each command in a block of runs; then --list and --version-info in turn,
# which is the figure to go by on a machine whose speed drifts.
#
# Usage: bench/list_vs_version_info.sh [--build DIR] [INSTALLATIONS PLUGINS]
# Needs hyperfine (the Debian package of that name) and a build with the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
if [ "${1:-}" = --build ]; then
    build=$2
    shift 2
fi
command -v hyperfine >/dev/null || { echo "needs hyperfine: apt-get install hyperfine" >&2; exit 1; }
toolshed=$PWD/$build/bin/toolshed
machine=$PWD/$build/bin/toolshed_list_machine
for program in "$toolshed" "$machine"; do
    [ -x "$program" ] || { echo "no program at $program; build it first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. bench/side_by_side.sh

"$machine" "$work/home" "$@"
export TOOLSHED_HOME=$work/home TOOLSHED_REGISTRY=$work/home/system.reg
export TOOLSHED_ENGINE=$PWD/$build/lib/libtoolshed.so
mapfile -t modules < <(find "$work/home" -name '*.dll' -o -name '*.exe' | sort)
echo "$(( $("$toolshed" --list | wc -l) )) lines listed, ${#modules[@]} module files"

compare "--list against --version-info over the same ${#modules[@]} module files" \
    "$toolshed --version-info ${modules[*]}" "$toolshed --list" "$toolshed --list --json"
alternate "--list against --version-info, run in turn" 30 \
    "$toolshed --version-info ${modules[*]}" "$toolshed --list"
