#!/usr/bin/env bash
# check-deb.sh BUILD_DIR: builds the Debian package from BUILD_DIR, installs it with dpkg -i
# (as root), and starts the installed program under Xvfb as an operator of the group "zarvik"
# (the launcher refuses root): it must stay up, a second start must end at once with success,
# answered by the first, and SIGTERM must end the first cleanly.  Then an operator, a user of the group
# "zarvik" who is not root, makes a backup, resets it in the tools window and chooses the
# clinic's logo on the installation (BUILD_DIR/bin/operator-check, run as that user): everything
# must succeed with the program directory left read-only.  A machine that had no installation
# before the check has none after it: the package, its settings, its data and the operator are
# removed again, so that the installed settings file (found before any other) never takes over
# the demo's.
set -euo pipefail
build=$(realpath "$1")
own=0
operator=""
had_group=0
getent group zarvik >/dev/null && had_group=1
work=$(mktemp -d)
cleanup() {
  if [ -n "$operator" ]; then userdel "$operator" >/dev/null 2>&1 || true; fi
  if [ "$own" = 1 ]; then
    dpkg --purge zarvik >/dev/null 2>&1 || true
    rm -rf /opt/brondell/ZARVIKSL /var/lib/zarvik
    rmdir /opt/brondell 2>/dev/null || true
    [ "$had_group" = 1 ] || groupdel zarvik >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
if ! dpkg -s zarvik >/dev/null 2>&1 && [ ! -e /opt/brondell/ZARVIKSL ] && [ ! -e /var/lib/zarvik ]; then
  own=1
fi
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zarvik_*_amd64.deb)
echo "Package: $deb"
dpkg -i "$deb" || { apt-get install -f -y -q; dpkg -i "$deb"; }
# The start-up asks the modules through the probe program beside the workstation.
[ -x /opt/zarvik/zarvik-probe ] || { echo "zarvik-probe is not installed"; exit 1; }

# An operator of the group starts the program, as the desktop entry does; the launcher
# refuses root.
operator=zvcheck$$
useradd --system --no-create-home --shell /usr/sbin/nologin --groups zarvik "$operator"
operator_home="$work/home"
install -d -o "$operator" -m 700 "$operator_home"
chmod 755 "$work"
# Runs a command as the operator, with a clean environment and the given NAME=VALUE settings.
as_operator="$work/as-operator"
cat >"$as_operator" <<SCRIPT
#!/bin/sh
exec runuser -u "$operator" -- env -i PATH=/usr/bin:/bin HOME="$operator_home" LANG=C.UTF-8 "\$@"
SCRIPT
chmod 755 "$as_operator"
if /opt/zarvik/zarvik.sh 2>/dev/null; then echo "the launcher started the program as root"; exit 1; fi
log="$work/start.log"
# Xvfb without access control (-ac): the operator's program connects to root's server.
xvfb-run -a -s "-screen 0 1024x768x24 -ac" sh -c '
  "$0" DISPLAY="$DISPLAY" /opt/zarvik/zarvik.sh & first=$!
  sleep 5
  kill -0 $first || { echo "the installed program ended at start"; exit 1; }
  timeout 20 "$0" DISPLAY="$DISPLAY" /opt/zarvik/zarvik.sh ||
    { echo "the second start did not end cleanly"; exit 1; }
  kill -0 $first || { echo "the first copy ended"; exit 1; }
  pkill -TERM -x -u "$1" zarvik
  wait $first || { echo "the first copy did not end cleanly on SIGTERM"; exit 1; }
  echo "installed program started; second start answered by the first; SIGTERM ended it"
' "$as_operator" "$operator" 2>"$log" || { cat "$log"; exit 1; }

# The operator's backup, reset and logo.  They add records to the installation's database, so
# they run only on an installation this check made.
if [ "$own" != 1 ]; then
  echo "operator check skipped: an installation was already on this machine, its records are left alone"
  exit 0
fi
[ -x "$build/bin/operator-check" ] || { echo "missing $build/bin/operator-check"; exit 1; }
install -m 755 "$build/bin/operator-check" "$work/operator-check"
# As the desktop entry starts the workstation (packaging/zarvik.sh): the shared lock directory,
# files readable and writable by the group.
if ! "$as_operator" QT_QPA_PLATFORM=offscreen FIREBIRD_LOCK=/var/lib/zarvik/.lock \
    sh -c 'umask 002; exec "$0" /opt/zarvik' "$work/operator-check"; then
  echo "the operator's backup, reset or logo failed on the installed package"
  exit 1
fi
# Nothing in the program directory may be writable by the operators or made by them.
written=$(find /opt/zarvik \( -user "$operator" -o \( ! -type l -perm /022 \) \) -print)
if [ -n "$written" ]; then
  echo "the program directory is not read-only for the operators:"
  echo "$written"
  exit 1
fi
echo "an operator of the group zarvik made a backup, reset it and chose the logo"
