#!/usr/bin/env bash
# With PI_WERROR on, the program's own code is compiled with options that turn a warning into
# an error: a file with an unused variable, compiled with those options, must fail on it.
compilador=${1:?}; shift
fuente=$(mktemp --suffix=.cpp)
trap 'rm -f "$fuente"' EXIT
printf 'int f() {\n    int sinUsar = 1;\n    return 0;\n}\n' >"$fuente"
if salida=$("$compilador" "$@" -fsyntax-only "$fuente" 2>&1); then
  echo "a warning did not stop the compilation with: $*"; exit 1
fi
if ! grep -q -- '-Werror=unused-variable' <<<"$salida"; then
  echo "the compilation failed, but not on the warning:"; echo "$salida"; exit 1
fi
echo "the warning stopped the compilation"
