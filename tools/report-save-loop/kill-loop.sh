#!/bin/bash
# Kills the report save loop with SIGKILL at random moments and checks, after each kill, what
# the next start-up finds: rows without file, files without row, codes reported saved but
# lost.  Usage: kill-loop.sh DIRECTORY_OF_report-save-loop [KILLS (default 100)]
set -euo pipefail
bin="$1/report-save-loop"
kills=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$work/lock}
mkdir -p "$FIREBIRD_LOCK" "$work/Laudos"
db="$work/DATABASE.GDB"
"$bin" create "$db"

pendentes=0 semArquivoAntes=0 semArquivo=0 semRegistro=0 perdidos=0 salvos=0
for ((i = 1; i <= kills; i++)); do
  "$bin" save "$db" "$work/Laudos" >>"$work/salvos" 2>/dev/null &
  pid=$!
  # Past the connection (a few hundred ms) and into the saves.
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.4 + r / 32767 * 0.6 }')"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null || true
  saida=$("$bin" check "$db" "$work/Laudos" "$work/salvos")
  antes=$(grep '^before:' <<<"$saida")
  depois=$(grep '^after:' <<<"$saida")
  campo() { sed -n "s/.* $2=\([0-9]*\).*/\1/p" <<<"$1"; }
  (($(campo "$antes" pending) > 0)) && pendentes=$((pendentes + 1))
  (($(campo "$antes" rows_without_file) > 0)) && semArquivoAntes=$((semArquivoAntes + 1))
  (($(campo "$depois" rows_without_file) > 0)) && semArquivo=$((semArquivo + 1))
  (($(campo "$depois" files_without_row) + $(campo "$depois" pending) > 0)) &&
    semRegistro=$((semRegistro + 1))
  (($(sed -n 's/^saved_but_missing=//p' <<<"$saida") > 0)) && perdidos=$((perdidos + 1))
done
salvos=$(grep -c . "$work/salvos" || true)
echo "kills: $kills, reports saved: $salvos, final: $depois"
echo "kills that left a pending file: $pendentes (of which a committed row waiting for its" \
  "file: $semArquivoAntes)"
echo "after the next start: kills with a row without file: $semArquivo, with a file without" \
  "row: $semRegistro, with a saved code lost: $perdidos"
if command -v gfix >/dev/null; then
  validacao=$(gfix -v -full -user sysdba -password lanternox "$db" 2>&1 || true)
  echo "gfix -v -full: ${validacao:-clean}"
fi
((semArquivo == 0 && semRegistro == 0 && perdidos == 0))
