#!/usr/bin/env bash
# kill-loop.sh BIN_DIR DIR [KILLS] [OPERATION...]: kills saves with SIGKILL at random moments on
# a demo installation and checks what is left.
#
# DIR is laid out by tools/make-demo.sh from BIN_DIR (which must hold kill-loop-driver) when it
# is not there yet.  For each operation (padrao: standard exam save, orto: orthokeratology save,
# laudo: report save; all three by default) the driver saves without end and is killed KILLS
# times (default 50), each time at a moment drawn uniformly from the first KILL_JANELA_MS
# milliseconds after it is ready (defaults: padrao 1500, orto 6000, laudo 1000, about ten, two
# and twenty saves).  After each kill the installation is checked; at the end of an operation
# the start-up clean-up runs with no minimum age, the database is validated with gfix, and the
# whole installation is checked again.  A summary line per operation is printed:
#   kills, saves whose commit returned, kills that left files without rows, kills that left
#   rows without files, files set aside by the clean-up, and the final verdicts.
# Exits 1 when any final check fails.
set -euo pipefail
bin=$(realpath "$1")
root=$(realpath -m "$2")
kills=${3:-50}
shift $(($# < 3 ? $# : 3))
operations=("$@")
[ ${#operations[@]} -gt 0 ] || operations=(padrao orto laudo)
src=$(cd "$(dirname "$0")/../.." && pwd)

driver="$bin/kill-loop-driver"
[ -x "$driver" ] || { echo "kill-loop.sh: $driver não encontrado" >&2; exit 2; }
gfix=$(command -v gfix || command -v fbgfix || ls /usr/lib/*/firebird/3.0/bin/gfix 2>/dev/null | head -1 || true)
[ -n "$gfix" ] || { echo "kill-loop.sh: gfix não encontrado (firebird3.0-utils)" >&2; exit 2; }

[ -f "$root/BancoDados/DATABASE.GDB" ] || "$src/tools/make-demo.sh" "$bin" "$root" >/dev/null
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$root/.lock}"
mkdir -p "$FIREBIRD_LOCK"
work="$root/kill-loop"
mkdir -p "$work"
gravados="$work/gravados"
touch "$gravados"

# The value of `name` on the driver's "contagem" line.
valor() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$2"; }
# Sorted file names without rows, and sorted codes of rows without files, from a check's output.
sem_registro() { sed -n 's/^arquivo sem registro: //p' <<<"$1" | sort -u; }
sem_arquivo() { sed -n 's/^\(exame sem arquivos\|laudo sem arquivo\): \([0-9]*\).*/\1 \2/p' <<<"$1" | sort -u; }
confere() { "$driver" confere "$root" "$gravados" || true; }

# gfix -v -full on the database, repeated until it reports nothing (three passes at most).  A
# process killed inside a transaction may leave pages allocated and never used, or a pointer
# page's bits behind its data page: gfix reports these as page warnings and repairs them, some
# only on a later pass.  Prints "sem erros; avisos por passagem: W1,W2,0" when no pass reports
# an error and the last is silent, else "ERROS: " and what gfix said.
valida() {
  local db="$root/BancoDados/DATABASE.GDB" saida rc avisos=() passagem
  for passagem in 1 2 3; do
    rc=0
    saida=$("$gfix" -v -full -user SYSDBA -password masterkey "$db" 2>&1) || rc=$?
    if [ $rc -ne 0 ] || grep -i 'errors' <<<"$saida" | grep -qiv 'summary of validation errors'; then
      echo "ERROS (passagem $passagem): $(tr '\n\t' '  ' <<<"$saida")"
      return
    fi
    avisos+=($(($(sed -n 's/.*warnings[^0-9]*\([0-9]*\).*/\1/p' <<<"$saida" | paste -sd+) + 0)))
    if [ -z "$saida" ]; then
      avisos[-1]=0
      echo "sem erros; avisos por passagem: $(IFS=,; echo "${avisos[*]}")"
      return
    fi
  done
  echo "ERROS: avisos após três passagens: $(tr '\n\t' '  ' <<<"$saida")"
}

# Waits for the driver to be ready; false when it ended first.
espera_pronto() {
  local pid=$1 saida=$2
  for _ in $(seq 1 3000); do
    grep -qs '^pronto' "$saida" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

falhou=0
for op in "${operations[@]}"; do
  case "$op" in
    padrao) janela=${KILL_JANELA_MS:-1500} ;;
    orto) janela=${KILL_JANELA_MS:-6000} ;;
    laudo) janela=${KILL_JANELA_MS:-1000} ;;
    *) echo "kill-loop.sh: operação desconhecida: $op" >&2; exit 2 ;;
  esac
  antes=$(confere)
  orfaos=$(sem_registro "$antes")
  linhas=$(sem_arquivo "$antes")
  commits=0 com_orfaos=0 com_linha_sem_arquivo=0
  for i in $(seq 1 "$kills"); do
    saida="$work/$op.saida"
    "$driver" grava "$root" "$op" >"$saida" 2>"$work/$op.erros" &
    pid=$!
    if ! espera_pronto "$pid" "$saida"; then
      echo "kill-loop.sh: o driver não ficou pronto ($op, ciclo $i):" >&2
      cat "$work/$op.erros" >&2
      kill -KILL "$pid" 2>/dev/null || true
      exit 1
    fi
    atraso=$(((RANDOM * 32768 + RANDOM) % janela))
    sleep "$(printf '%d.%03d' $((atraso / 1000)) $((atraso % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    n=$(grep -cE '^(exame|laudo) ' "$saida" || true)
    commits=$((commits + n))
    grep -E '^(exame|laudo) ' "$saida" >>"$gravados" || true
    depois=$(confere)
    novos_orfaos=$(comm -13 <(echo "$orfaos") <(sem_registro "$depois") | grep -c . || true)
    novas_linhas=$(comm -13 <(echo "$linhas") <(sem_arquivo "$depois") | grep -c . || true)
    [ "$novos_orfaos" -gt 0 ] && com_orfaos=$((com_orfaos + 1))
    [ "$novas_linhas" -gt 0 ] && com_linha_sem_arquivo=$((com_linha_sem_arquivo + 1))
    orfaos=$(sem_registro "$depois")
    linhas=$(sem_arquivo "$depois")
  done
  orfaos_antes=$(grep -c . <<<"$orfaos" || true)
  guardados=$("$driver" limpa "$root" 0 | grep -c '^guardado:' || true)
  gfix_ok=$(valida)
  final=$(confere)
  contagem=$(grep '^contagem' <<<"$final")
  ausentes=$(valor ausentes "$contagem")
  sem_arquivos=$(($(valor exames_sem_arquivos "$contagem") + $(valor laudos_sem_arquivo "$contagem")))
  orfaos_depois=$(($(valor arquivos_orfaos_exames "$contagem") + $(valor arquivos_orfaos_laudos "$contagem")))
  echo "$op: kills=$kills commits=$commits kills_com_arquivos_sem_registro=$com_orfaos" \
    "kills_com_registro_sem_arquivo=$com_linha_sem_arquivo arquivos_sem_registro_antes_da_limpeza=$orfaos_antes" \
    "guardados_pela_limpeza=$guardados | gfix: $gfix_ok; confirmados_ausentes=$ausentes" \
    "registros_sem_arquivos=$sem_arquivos arquivos_sem_registro=$orfaos_depois"
  if [ "${gfix_ok#sem erros}" = "$gfix_ok" ] || [ "$ausentes" != 0 ] || [ "$sem_arquivos" != 0 ] || [ "$orfaos_depois" != 0 ]; then
    falhou=1
  fi
done
exit $falhou
