#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source file the
# repository tracks: C and C++ sources and headers (also *.h.in), CMake
# files, shell and Python scripts; after a "#!" line where there is one.
# A file that names its SPDX licence in its first lines already is left as
# it is, so running it twice changes nothing.
#   scripts/add_spdx.sh            add where missing
#   scripts/add_spdx.sh --check    list the files without one and fail
set -euo pipefail
cd "$(dirname "$0")/.."
identifier="SPDX-License-Identifier: GPL-3.0-or-later"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.h.in' '*.cmake' 'CMakeLists.txt' \
  '*/CMakeLists.txt' '*.sh' '*.py' '.ci/*' | sort -u)

comment_for() {
  case "$1" in
    *.cpp | *.h | *.c | *.h.in) echo "// $identifier" ;;
    *) echo "# $identifier" ;;
  esac
}

missing=()
for file in "${files[@]}"; do
  [[ -f "$file" ]] || continue
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier:' && continue
  missing+=("$file")
done

if [[ "${1:-}" == "--check" ]]; then
  if ((${#missing[@]})); then
    echo "Without an SPDX line (scripts/add_spdx.sh):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
  exit 0
fi

for file in "${missing[@]}"; do
  line="$(comment_for "$file")"
  mode="$(stat -c %a "$file")"
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx-new"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx-new"
  fi
  chmod "$mode" "$file.spdx-new"
  mv "$file.spdx-new" "$file"
done
echo "SPDX line added to ${#missing[@]} files."
