#!/bin/sh
# Usage: unit_test_probe.sh SOURCE_DIR
# A unit test sits where its source sits and is named after it:
# tests/unit/<layer>/<stem>_test.cpp for src/<layer>/<stem>.cpp (or a
# header alone), or <stem>_<aspect>_test.cpp where one source's cases fill
# more than one file. The login mode's tests live in tests/unit/login while
# some of its sources still sit in door/ and platform/.
# Fails, printing each, on a unit test that names no source, and on a
# source of src/ that has no test of its own and that docs/architecture.md
# does not name (in backquotes) with the test that covers it.
root=$1
test -d "$root/src" && test -d "$root/tests/unit" || { echo "usage: $0 SOURCE_DIR"; exit 2; }
cd "$root" || exit 2
status=0

# The folders of src/ whose sources a folder of tests/unit may test.
source_folders() {
  case $1 in
    login) echo "src/login src/door src/platform" ;;
    .) ;;
    *) echo "src/$1" ;;
  esac
}

# The source a test name stands for: its longest leading run of words that
# names a .cpp or .h in one of the folders; nothing if none does.
source_of() {
  name=$1
  shift
  while :; do
    for folder in "$@"; do
      for file in "$folder/$name.cpp" "$folder/$name.h"; do
        if [ -f "$file" ]; then
          echo "$file"
          return
        fi
      done
    done
    case $name in
      *_*) name=${name%_*} ;;
      *) return ;;
    esac
  done
}

tested=$(mktemp)
trap 'rm -f "$tested"' EXIT
for test in $(cd tests/unit && find . -name '*_test.cpp' | sed 's|^\./||' | sort); do
  folder=$(dirname "$test")
  name=$(basename "$test" _test.cpp)
  # shellcheck disable=SC2046 # the folders are words without blanks
  source=$(source_of "$name" $(source_folders "$folder"))
  if [ -n "$source" ]; then
    echo "${source%.*}.cpp" >>"$tested"
    continue
  fi
  status=1
  place=$(find src -name "$name.cpp" | sed 's|^src/||; s|\.cpp$||')
  if [ -n "$place" ]; then
    echo "tests/unit/$test: belongs at tests/unit/${place}_test.cpp, beside the source it tests"
  else
    echo "tests/unit/$test: named after no source in $(source_folders "$folder" | sed 's/^$/a layer of src/')"
  fi
done

for source in $(find src -name '*.cpp' | sort); do
  grep -qxF "$source" "$tested" && continue
  file=$(basename "$source")
  if ! grep -qF "\`$file\`" docs/architecture.md; then
    echo "$source: no unit test of its own, and docs/architecture.md names none that covers it"
    status=1
  fi
done
exit $status
