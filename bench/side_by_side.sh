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

# Runs two commands in turn, round after round, and shows each one's median wall time and the
# median and spread of the second's time over the first's within a round: on a machine whose
# speed drifts from one minute to the next, a ratio of two runs made together stays put where
# a ratio of two blocks of runs does not.
alternate() {
    local title=$1 rounds=$2
    shift 2
    echo "$title"
    python3 - "$rounds" "$@" <<'EOF_PY'
import shlex, statistics, subprocess, sys, time
rounds = int(sys.argv[1])
commands = [shlex.split(c) for c in sys.argv[2:4]]
times = [[], []]
for round_ in range(rounds + 3):
    for i, command in enumerate(commands):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        if round_ >= 3:
            times[i].append((time.perf_counter() - start) * 1e3)
ratios = sorted(b / a for a, b in zip(*times))
quartile = len(ratios) // 4
print("  %10s  %s" % ("median ms", "command"))
for command, ms in zip(sys.argv[2:4], times):
    print("  %10.3f  %s" % (statistics.median(ms), command[:80]))
print("  ratio in a round: median %.2fx, middle half %.2fx to %.2fx, over %d rounds"
      % (statistics.median(ratios), ratios[quartile], ratios[-1 - quartile], rounds))
EOF_PY
}
