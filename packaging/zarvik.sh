#!/bin/sh
# Starts the installed workstation.  Every program that opens the database must share one
# writable lock directory; the operators of the "zarvik" group share the data.
# As root the database engine would hand its lock files over to the Firebird server's user, and
# every operator would lose access to the database: the workstation is an operator's program.
if [ "$(id -u)" = 0 ]; then
  echo "zarvik: a estação não é executada como root (os arquivos de trava do banco de dados" \
       "deixariam de ser dos operadores). Use a conta de um operador do grupo zarvik." >&2
  exit 1
fi
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-/var/lib/zarvik/.lock}"
umask 002
exec /opt/zarvik/zarvik "$@"
