#!/usr/bin/env bash
# Builds targets of a Release build optimised with a profile of the work the programs do most
# (see cmake/WholeProgram.cmake): the command line program is built instrumented, imports and
# queries the benchmark's workbooks in the three forms and the sample workbooks, and then the
# targets are built with what it counted. Both passes share BUILD_DIR, so that the counts find
# their files.
# Usage: scripts/build-release.sh BUILD_DIR TARGET... [-- CMAKE_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR TARGET... [-- CMAKE_ARGUMENT...]" >&2; exit 64; }
build=$1
shift
targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    targets+=("$1")
    shift
done
[ $# -gt 0 ] && shift
configure=(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@")
profiles=$PWD/$build/profiles
if [[ "$build" = /* ]]; then
    profiles=$build/profiles
fi

rm -rf "$profiles"
"${configure[@]}" -DSETZAIKO_PGO=generate -DSETZAIKO_PGO_DIR="$profiles" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target setzaiko-cli

training=$build/training
rm -rf "$training"
mkdir -p "$training"
# The benchmark's workbooks: as a spreadsheet application stores it (shared strings, about
# 65,000 rows in each master sheet, 6,500 sets; P065530 has 100 components), and smaller as
# the two other writers store them (an .xls, and an .xlsx of inline strings).
/usr/bin/python3 bench/make_bench_workbook.py "$training/masters.xlsx" --direct >/dev/null
/usr/bin/python3 bench/make_bench_workbook.py "$training/masters.xls" --rows 20000 >/dev/null
/usr/bin/python3 bench/make_bench_workbook.py "$training/inline.xlsx" --rows 20000 >/dev/null
cli=$build/src/setzaiko-cli
train() {
    # A query may be refused (status 1): what it ran is counted all the same.
    "$cli" "$@" >/dev/null 2>&1 || [ $? -eq 1 ] || { echo "training failed: $*" >&2; exit 1; }
}
for book in "$training"/masters.xlsx "$training"/masters.xls "$training"/inline.xlsx \
    examples/sample.xlsx examples/sample.xls; do
    "$cli" import "$book" >/dev/null 2>&1 || { echo "training failed: import $book" >&2; exit 1; }
    train search "$book" --name セット
done
for book in "$training"/masters.xlsx "$training"/masters.xls; do
    big=P065530
    [[ "$book" = *.xls ]] && big=P020000
    train components "$book" "$big" --order 3 --limits
    train export "$book" "$big" --order 7 --dir "$training" --time 260101000000
    train plan "$book" "$big"=2 P000010=5 P000020=1
done
train components examples/sample.xls S0005 --order 10 --limits
train plan examples/sample.xls S0005=10 S0027=3 S0029=1 --export "$training" \
    --time 260101000000
[ -n "$(find "$profiles" -name '*.gcda' -print -quit 2>/dev/null)" ] \
    || { echo "the training wrote no profile into $profiles" >&2; exit 1; }

"${configure[@]}" -DSETZAIKO_PGO=use -DSETZAIKO_PGO_DIR="$profiles" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
