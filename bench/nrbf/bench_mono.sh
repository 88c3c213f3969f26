#!/usr/bin/env bash
# Times mono's BinaryFormatter on the default record (100k encodes, 100k decodes; Stopwatch, after a
# JIT warm-up), to compare with BM_EncodeGameData/5 and BM_DecodeGameData/5 of nrbf_bench.
# Needs Debian's mono-mcs and mono-runtime.  Usage: bench/nrbf/bench_mono.sh [iterations]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mcs -nologo -warn:0 -optimize+ -out:"$work/Torvane.exe" "$here/../../tests/nrbf/reference/WriteFixtures.cs"
mono "$work/Torvane.exe" bench "${1:-100000}"
