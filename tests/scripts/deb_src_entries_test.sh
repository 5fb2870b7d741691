#!/usr/bin/env bash
# scripts/deb-src-entries against an apt configuration of its own: entries in both formats,
# a disabled stanza, comments and a third-party archive; apt itself reads the result back.
set -euo pipefail

script="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/deb-src-entries"
work="$(mktemp -d)"
trap "" EXIT
mkdir -p "$work/parts" "$work/lists" "$work/out"
cat >"$work/apt.conf" <<CONF
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/parts";
Dir::State::lists "$work/lists";
CONF
export APT_CONFIG="$work/apt.conf"

cat >"$work/parts/machine.sources" <<'SOURCES'
# A comment paragraph before the first stanza.

Types: deb
URIs: http://off.invalid/debian
Suites: bookworm
Components: main
Enabled: no

types: deb
# A comment within a stanza.
URIs: http://archive.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://vendor.invalid/apt
Suites: stable
Components: main
SOURCES
cat >"$work/sources.list" <<'LIST'
# one-line entries
deb http://vendor.invalid/other stable main
deb  [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.invalid/debian-security bookworm-security main
LIST
# What apt-get update leaves of an archive: its Release file, which names the Origin, and
# the package index of each component.
release() {
  printf 'Origin: %s\nSuite: %s\nComponents: main contrib\nArchitectures: amd64\n' "$2" "$3" >"$work/lists/$1_InRelease"
  touch "$work/lists/$1_main_binary-amd64_Packages" "$work/lists/$1_contrib_binary-amd64_Packages"
}

failures=0
expect() {
  if [[ "$2" != "$3" ]]; then
    printf 'FAILED: %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# Without Release files apt cannot tell a Debian archive: nothing is written.
status=0
"$script" "$work/out" >/dev/null || status=$?
expect "status before the lists are read" 1 "$status"
expect "files before the lists are read" "" "$(ls "$work/out")"

release archive.invalid_debian_dists_bookworm Debian bookworm
release archive.invalid_debian_dists_bookworm-updates Debian bookworm-updates
release security.invalid_debian-security_dists_bookworm-security Debian bookworm-security
release vendor.invalid_apt_dists_stable Vendor stable
release vendor.invalid_other_dists_stable Vendor stable

expect "entries taken" "$work/parts/machine.sources:2
$work/sources.list:3" "$("$script" "$work/out")"
header="# The source packages of this machine's Debian archives, for apt-get source (written by scripts/setup --web)."
expect "deb822 twins" "$header
Types: deb-src
URIs: http://archive.invalid/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "$(cat "$work/out/wingline-deb-src.sources")"
expect "one-line twins" "$header
deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.invalid/debian-security bookworm-security main" \
  "$(cat "$work/out/wingline-deb-src.list")"

# apt reads the twins as source entries of the same archives, suites and components.
cp "$work/out/"* "$work/parts/"
expect "apt's source entries" "http://archive.invalid/debian/ bookworm contrib
http://archive.invalid/debian/ bookworm main
http://archive.invalid/debian/ bookworm-updates contrib
http://archive.invalid/debian/ bookworm-updates main
http://security.invalid/debian-security/ bookworm-security main" \
  "$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
    awk '$1 == "deb-src" { $1 = ""; print substr($0, 2) }' | sort -u)"

if ((failures > 0)); then
  echo "deb-src-entries: $failures checks FAILED"
  exit 1
fi
echo "deb-src-entries: every check passed"
