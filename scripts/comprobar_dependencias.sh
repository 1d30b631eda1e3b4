#!/usr/bin/env bash
# Checks that every #include "..." under a source tree points the one allowed way:
#   platform <- app <- common <- subsystems (operator, detail, export, reports, templates, api)
# that no core file includes a widget file (a ui/ folder, platform/widgets or platform/shell),
# and that no subsystem includes another subsystem's ui/. Names each file that breaks it and
# fails. Usage: comprobar_dependencias.sh <src folder>
set -uo pipefail
raiz=${1:?usage: comprobar_dependencias.sh <src folder>}
cd "$raiz" || exit 2

# Rank of a top folder, in $rango: a file may include folders of its own rank or lower.
rango() {
  case "$1" in
    platform) rango=0 ;;
    app) rango=1 ;;
    common) rango=2 ;;
    operator | detail | export | reports | templates | api) rango=3 ;;
    *) rango="" ;;
  esac
}
# Widget code: any ui/ folder, the platform's widgets and shell.
es_ui() {
  case "$1" in
    */ui/* | platform/widgets/* | platform/shell/*) return 0 ;;
    *) return 1 ;;
  esac
}

fallos=0
while IFS= read -r fichero; do
  fichero=${fichero#./}
  origen=${fichero%%/*}
  rango "$origen"
  rOrigen=$rango
  [ -z "$rOrigen" ] && continue  # main.cpp and other files above the layers
  while IFS= read -r incluido; do
    destino=${incluido%%/*}
    rango "$destino"
    rDestino=$rango
    [ -z "$rDestino" ] && continue  # not one of the program's folders
    motivo=""
    if [ "$rDestino" -gt "$rOrigen" ]; then
      motivo="$origen may not include $destino"
    elif [ "$rOrigen" -eq 3 ] && [ "$rDestino" -eq 3 ] && [ "$destino" != "$origen" ] &&
      [[ "$incluido" == */ui/* ]]; then
      motivo="a subsystem may not include another subsystem's ui"
    elif ! es_ui "$fichero" && es_ui "$incluido"; then
      motivo="a core file may not include a widget file"
    fi
    if [ -n "$motivo" ]; then
      echo "$fichero: #include \"$incluido\": $motivo"
      fallos=$((fallos + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$fichero")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$fallos" -gt 0 ]; then
  echo "$fallos include(s) point the wrong way"
  exit 1
fi
echo "includes point one way"
