#!/usr/bin/env bash
# The include check on a made-up tree (tests/data/dependencias/src) that holds, among includes
# that point the allowed way, one upward include: it must fail and name that file alone.
comprobar=${1:?} arbol=${2:?}
if salida=$(bash "$comprobar" "$arbol"); then
  echo "the check passed a tree with an upward include:"; echo "$salida"; exit 1
fi
esperado='platform/db/Malo.cpp: #include "app/Globales.h": platform may not include app'
if [ "$(grep '#include' <<<"$salida")" != "$esperado" ]; then
  echo "expected only: $esperado"; echo "got:"; echo "$salida"; exit 1
fi
echo "named $esperado"
