# Side-by-side runs of whole commands with hyperfine, shown as ratios; sourced by the bench
# scripts, which set $work to a scratch folder first.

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
