#!/usr/bin/env bash
# The Debian package as a planner gets it: packed with cpack from this build tree, its file
# list and control fields read with dpkg-deb, installable with apt-get next to what is
# installed, and the program unpacked with dpkg -x planning the example folder that came
# with it.
#
#   deb_test.sh CPACK BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 source=$3 version=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
same() {  # what, expected, found
  if [ "$2" != "$3" ]; then
    fail "$1 (< expected, > found)"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/  /' >&2 || true
  fi
}

arch=$(dpkg --print-architecture)
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAILED: cpack -G DEB" >&2
  exit 1
fi
deb=$scratch/out/spotplan_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  echo "FAILED: no package spotplan_${version}_${arch}.deb; cpack wrote: $(ls "$scratch/out")" >&2
  exit 1
fi

same "control fields" "spotplan $version $arch" \
  "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version) $(dpkg-deb -f "$deb" Architecture)"

# The file list: the program, its manual page, the README, every document and the example's
# own files; everything owned by root, the program executable and the rest read-only.
expected="./usr/bin/spotplan
./usr/share/doc/spotplan/README.md
./usr/share/man/man1/spotplan.1.gz"
while IFS= read -r document; do
  expected+=$'\n'"./usr/share/doc/spotplan/docs/${document#"$source/docs/"}"
done < <(find "$source/docs" -type f ! -name spotplan.1)
for name in README.md config.json brief.xlsx buying_conditions.xlsx plan.xlsx; do
  expected+=$'\n'"./usr/share/doc/spotplan/examples/demo/$name"
done
listing=$(dpkg-deb -c "$deb")
same "files of the package" "$(sort <<<"$expected")" "$(awk '/^-/ {print $6}' <<<"$listing" | sort)"
same "owners of the package's entries" "root/root" "$(awk '{print $2}' <<<"$listing" | sort -u)"
same "modes of the package's files" "-rw-r--r--
-rwxr-xr-x ./usr/bin/spotplan" "$(awk '/^-/ {print ($1 == "-rwxr-xr-x" ? $1 " " $6 : $1)}' <<<"$listing" | sort -u)"

root=$scratch/root
dpkg -x "$deb" "$root"
doc=$root/usr/share/doc/spotplan
zcat "$root/usr/share/man/man1/spotplan.1.gz" | cmp -s - "$source/docs/spotplan.1" ||
  fail "the packaged manual page is not docs/spotplan.1"

# Depends: one package for each shared library that the program links, no more and no less.
program=$root/usr/bin/spotplan
libraries=$(ldd "$program")
linked=()
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
  path=$(awk -v soname="$soname" '$1 == soname && $2 == "=>" {print $3}' <<<"$libraries")
  if [ -z "$path" ] || [ "$path" = "not" ]; then
    fail "the loader does not find $soname"
    continue
  fi
  owner=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "${path#/usr}" 2>/dev/null || dpkg-query -S "/usr$path" 2>/dev/null || true)
  [ -n "$owner" ] || fail "no installed package holds $soname ($path)"
  linked+=("${owner%%:*}")
done
depends=$(dpkg-deb -f "$deb" Depends)
same "Depends against the packages of the linked libraries ($depends)" \
  "$(printf '%s\n' "${linked[@]}" | sort -u)" "$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | sort -u)"

# The README names the same packages as what running needs.
# shellcheck disable=SC2016  # the backticks are Markdown's
readme_packages=$(sed -n '/<!-- runtime packages -->/,/^$/p' "$source/README.md" | grep -o '`[a-z0-9.+-]*`' | tr -d '`' | sort -u)
same "packages the README lists for running against Depends" \
  "$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | sort -u)" "$readme_packages"

grep -qF "apt-get install ./build-release/spotplan_${version}_${arch}.deb" "$source/README.md" ||
  fail "the README does not install spotplan_${version}_${arch}.deb"

# apt-get would install the package as it is, next to what is installed here.
simulation=$(apt-get -s install "$deb" 2>&1) || fail "apt-get -s install failed:"$'\n'"$simulation"
same "what apt-get would install" "spotplan" "$(awk '/^Inst / {print $2}' <<<"$simulation")"

# The unpacked program plans a copy of the example folder it came with, as the program of
# this build tree plans another copy.
for who in unpacked built; do
  cp -r "$doc/examples/demo" "$scratch/$who"
done
status=0
(cd "$scratch/unpacked" && "$program" >"$scratch/unpacked.out" 2>"$scratch/unpacked.err") || status=$?
(cd "$scratch/built" && "$build/spotplan" >"$scratch/built.out" 2>"$scratch/built.err") || true
same "exit status of the unpacked program" 0 "$status"
same "error stream of the unpacked program" "" "$(cat "$scratch/unpacked.err")"
same "standard output of the unpacked program against the built one" "$(cat "$scratch/built.out")" \
  "$(cat "$scratch/unpacked.out")"
if [ ! -s "$scratch/unpacked.out" ] || grep -qv $'\tSuccess$' "$scratch/unpacked.out"; then
  fail "the example's channels did not all end Success:"$'\n'"$(cat "$scratch/unpacked.out")"
fi
same "magic of plan_out.xlsx" "PK" "$(head -c 2 "$scratch/unpacked/plan_out.xlsx" 2>/dev/null)"
same "log files written" 1 "$(find "$scratch/unpacked" -name 'log_*.txt' | wc -l)"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of $deb failed" >&2
  exit 1
fi
echo "spotplan_${version}_${arch}.deb: files, Depends ($depends) and a run of the example checked"
