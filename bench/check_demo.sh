#!/usr/bin/env bash
# Times `spotplan --check` on a copy of examples/demo, whose goal is under 0.3 s: the real
# binary (build/spotplan, or the one given), 3 runs to warm up, then 20 timed ones; prints the
# fastest, the median and the slowest. Pin it to a core: taskset -c 7 bench/check_demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/spotplan}")
runs=20
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp examples/demo/config.json examples/demo/*.xlsx "$folder"
cd "$folder"

for _ in 1 2 3; do "$binary" --check >/dev/null; done
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$binary" --check >/dev/null
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { printf '%d.%03d ms' $(($1 / 1000)) $(($1 % 1000)); }
echo "spotplan --check on examples/demo, $runs runs: fastest $(ms "${sorted[0]}"), median $(ms "${sorted[$((runs / 2))]}"), slowest $(ms "${sorted[$((runs - 1))]}") (goal: under 300 ms)"
