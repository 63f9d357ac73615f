#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, with valgrind's callgrind, the instructions per wrapped item of setItems(), items()
# (ten calls) and clear(), for growing numbers of items. Flat counts mean linear work.
set -euo pipefail
driver=${1:?usage: count-instructions.sh DRIVER [N...]}
shift
sizes=("${@:-1024 4096 16384}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf '%8s %14s %14s %14s\n' n setItems items clear
for n in ${sizes[*]}; do
    row=$(printf '%8s' "$n")
    for step in setItems items clear; do
        QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
            --toggle-collect="gvdecor_count_$step" "$driver" "$n" >/dev/null 2>"$out/log"
        total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log")
        calls=$n
        [ "$step" = items ] && calls=$((10 * n))
        row+=$(printf ' %14s' "$((total / calls))")
    done
    echo "$row"
done
