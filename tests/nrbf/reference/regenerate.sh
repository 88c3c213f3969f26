#!/usr/bin/env bash
# Rebuilds the reference save files in ../fixtures with mono's BinaryFormatter.
# Needs Debian's mono-mcs and mono-runtime. The normal test run uses the committed files and no mono.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The assembly is named Torvane so that the library record matches the game's own encoder.
mcs -nologo -warn:0 -out:"$work/Torvane.exe" "$here/WriteFixtures.cs"
rm -f "$here/../fixtures/"*.bin
mono "$work/Torvane.exe" write "$here/../fixtures"
ls -l "$here/../fixtures"
