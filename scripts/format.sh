#!/usr/bin/env bash
# Formats the tree: the C++ with Debian's clang-format (.clang-format), the page,
# test and benchmark scripts with Prettier from the page's npm packages
# (.prettierrc.json). With --check it changes nothing and fails, naming the
# files, when any file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
[ "${1:-}" = "--check" ] && check=true

mapfile -t cpp < <(git ls-files '*.cpp' '*.hpp' '*.c' '*.h')
mapfile -t scripts < <(git ls-files 'web/*.ts' 'web/*.tsx' 'web/*.mjs' 'web/*.js' \
  'tests/*.mjs' 'tests/*.js' 'bench/*.mjs' 'bench/*.js')
prettier=web/node_modules/.bin/prettier

if $check; then
  status=0
  clang-format --dry-run -Werror "${cpp[@]}" || status=1
  "$prettier" --check --log-level warn "${scripts[@]}" || status=1
  [ "$status" -eq 0 ] || echo "format: files above are not formatted; run bash scripts/format.sh" >&2
  exit "$status"
fi
clang-format -i "${cpp[@]}"
"$prettier" --write --log-level warn "${scripts[@]}"
