#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times our PAR2 recovery data against par2cmdline in one run and prints the
# ratios (ours / par2): creating the recovery data (a split with
# --recovery 10 less the same split without) against `par2 create -r10` with
# our slice size over the same parts, and repairing one missing part against
# `par2 repair`; then the split's peak memory and each kernel's throughput.
#
#   bash bench/recovery.sh [SIZE_MIB] [PART_MIB] [ROUNDS]
#
# Defaults: 1024 MiB in parts of 50 MiB, 1 round (best round counted). The
# targets: creation at most 0.25, repair at most 0.5, peak memory under
# 300 MiB. The work folder is $BENCH_DIR (default /var/tmp).
set -euo pipefail
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
command -v par2 >/dev/null || { echo "needs par2 (package par2)" >&2; exit 1; }
set -- "${1:-1024}" "${2:-50}" "${3:-1}"
# The repair round rebuilds one whole part from 10 % of the file.
if (($2 * 10 > $1)); then
  echo "a part of $2 MiB is more than 10 % of $1 MiB can rebuild; choose smaller parts" >&2
  exit 2
fi
source "$(dirname "$0")/bench_setup.sh"
kernels="$here/build/bin/recovery_bench"
[[ -x "$kernels" ]] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }


plain=(); ours=(); theirs=(); ours_fix=(); their_fix=(); peak=0; slice=0
for ((r = 1; r <= rounds; r++)); do
  rm -rf "$work/ours/"* "$work/gnu/"*
  read -r t _ < <(measure "$cli" split --size "$part_bytes" --dest "$work/ours" --no-bat --no-kdm "$src")
  plain+=("$t")
  rm -f "$work/ours/"*
  read -r t m < <(measure "$cli" split --size "$part_bytes" --dest "$work/ours" --no-bat --no-kdm \
    --recovery 10 "$src")
  ours+=("$t"); ((m > peak)) && peak=$m
  # The slice size of our set, from the main packet at the start of the index.
  slice=$(od -An -t u8 -j 64 -N 8 "$work/ours/data.par2" | tr -d ' ')
  for f in "$work/ours/data."[0-9]*; do ln "$f" "$work/gnu/"; done
  read -r t _ < <(measure sh -c "cd '$work/gnu' && par2 create -q -r10 -s$slice data.par2 data.[0-9]*")
  theirs+=("$t")

  # One part lost in each set.
  rm -f "$work/ours/data.003" "$work/gnu/data.003"
  read -r t _ < <(measure "$cli" repair "$work/ours/data.par2")
  ours_fix+=("$t")
  read -r t _ < <(measure par2 repair -q "$work/gnu/data.par2")
  their_fix+=("$t")
  cmp -s "$work/ours/data.003" "$work/gnu/data.003" || { echo "repaired parts differ" >&2; exit 1; }
done

p=$(printf '%s\n' "${plain[@]}" | best); o=$(printf '%s\n' "${ours[@]}" | best)
c=$(awk -v a="$o" -v b="$p" 'BEGIN { d = a - b; if (d < 0) d = 0; printf "%.4f", d }')
t=$(printf '%s\n' "${theirs[@]}" | best)
of=$(printf '%s\n' "${ours_fix[@]}" | best); tf=$(printf '%s\n' "${their_fix[@]}" | best)
echo
echo "file ${size_mib} MiB, parts ${part_mib} MiB, 10 % redundancy, slice ${slice} bytes, best of ${rounds}"
printf 'create: kardomel %7.3f s (split with recovery %.3f s less plain split %.3f s)\n' "$c" "$o" "$p"
printf '        par2 create -r10 -s%s %7.3f s   ratio %s (target at most 0.25)\n' "$slice" "$t" "$(ratio "$c" "$t")"
printf 'repair: kardomel-cli repair %7.3f s   par2 repair %7.3f s   ratio %s (target at most 0.5)\n' \
  "$of" "$tf" "$(ratio "$of" "$tf")"
printf 'peak memory of the split with recovery: %d KiB (%.1f MiB; target under 300 MiB)\n' "$peak" \
  "$(awk -v k="$peak" 'BEGIN{print k/1024}')"
"$kernels"
