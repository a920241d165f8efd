#!/usr/bin/env bash
# CI's second lane: the build and test suite of tools/test.sh once more, on
# current toolkit versions (Debian 13: GTK 4.18, libadwaita 1.7), inside a
# Debian 13 root made with debootstrap and entered with chroot.
#
# The root is kept between runs, so a second run skips debootstrap and the
# package downloads; it is made again when it is missing or broken. The
# checkout is bind-mounted read-only at /src and built in /build-trixie inside
# the root, apart from lane 1's build/. Whatever the lane mounts under the
# root is unmounted on every exit: success, failure or signal.
#
#   PIMOLA_CMAKE_ARGS   arguments for the inner configure (default -DPIMOLA_WERROR=ON)
#   PIMOLA_TRIXIE_ROOT  where the root lives (default /var/cache/pimola-ci/trixie)
#   arguments           passed on to ctest, as with tools/test.sh
#
# Exit status: the suite's, or non-zero when the root cannot be set up.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then   # debootstrap, mount and chroot need root
  exec sudo --preserve-env=PIMOLA_CMAKE_ARGS,PIMOLA_TRIXIE_ROOT -- "$0" "$@"
fi

racine="$(cd "$(dirname "$0")/.." && pwd)"
ROOT="$(realpath -m "${PIMOLA_TRIXIE_ROOT:-/var/cache/pimola-ci/trixie}")"
MIROIR=http://deb.debian.org/debian          # the mirror this machine's apt uses
MARQUE="$ROOT/.pimola-ci-ready"              # written only after a complete set-up
BUILD=/build-trixie                          # inside the root
CMAKE_ARGS="${PIMOLA_CMAKE_ARGS:--DPIMOLA_WERROR=ON}"
CHEMIN=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

enfant=""   # the long command under way, leader of its own process group


dit() { echo "== lane 2: $*"; }


etape() { dit "$* (at $SECONDS s)"; }   # a phase starts


meurt() { dit "ERROR: $*" >&2; exit 1; }


# Mount points at or below the root's top, innermost last, as the kernel lists
# them (a path with blanks would be escaped there, hence the check below).
montages_sous_racine() {
  awk -v r="$ROOT/" 'index($5, r) == 1 { print $5 }' /proc/self/mountinfo
}


# Processes whose root directory is the lane's root (one find, as forks are
# slow on a busy machine).
processus_racine() {
  find /proc -mindepth 2 -maxdepth 2 -name root \( -lname "$ROOT" -o -lname "$ROOT/*" \) \
    -printf '%h\n' 2>/dev/null | sed 's|^/proc/||'
}


# Stops every process left inside the root: a build or an Xvfb still running
# would keep the mounts busy.
arrete_processus_racine() {
  local sig pids
  for sig in TERM KILL; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      pids="$(processus_racine)"
      [ -z "$pids" ] && return 0
      # shellcheck disable=SC2086  # one pid a word
      kill -s "$sig" $pids 2>/dev/null || true
      sleep 0.3
    done
  done
}


demonte_tout() {
  local m
  arrete_processus_racine
  for m in $(montages_sous_racine | tac); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
  [ -z "$(montages_sous_racine)" ]
}


nettoie() {
  local statut=$?
  trap '' INT TERM HUP   # a second Ctrl-C must not cut the unmounting short
  if [ -n "$enfant" ]; then kill -TERM -- "-$enfant" 2>/dev/null || true; fi
  if ! demonte_tout; then
    dit "ERROR: still mounted under $ROOT:" >&2
    montages_sous_racine >&2
    [ "$statut" -eq 0 ] && statut=1
  fi
  exit "$statut"
}


sur_signal() {
  dit "interrupted by SIG$1, stopping and unmounting"
  exit "$2"
}


# Runs a long command in its own process group and waits for it in a way that
# lets a signal reach the traps at once (bash runs traps only between
# commands, and `wait` is one it can break).
lance() {
  local statut=0
  setsid "$@" 9>&- &
  enfant=$!
  wait "$enfant" || statut=$?
  enfant=""
  return "$statut"
}


dans_racine() {
  lance chroot "$ROOT" /usr/bin/env -i PATH="$CHEMIN" HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}


# mount follows symbolic links in its target: a link planted inside the root
# must not send a mount out of it.
point_de_montage() {
  if [ ! -d "$1" ] || [ "$(realpath -e "$1")" != "$1" ]; then
    meurt "$1 is not a plain folder; delete $ROOT to rebuild"
  fi
}


monte() {
  local cible="$ROOT$1"
  point_de_montage "$cible"
  shift
  mount "$@" "$cible"
  mount --make-private "$cible"   # nothing mounted below it reaches the host
}


monte_tout() {
  mkdir -p "$ROOT/src" "$ROOT/dev/shm" "$ROOT$BUILD"
  monte /proc -t proc proc
  monte /dev --bind /dev
  monte /dev/shm -t tmpfs -o mode=1777,nosuid,nodev shm
  monte /src --bind "$racine"
  mount -o remount,bind,ro "$ROOT/src"
  rm -f "$ROOT/etc/resolv.conf"   # may be a link that points into the host
  cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
}


racine_saine() {
  [ -f "$MARQUE" ] || { dit "no complete root in $ROOT"; return 1; }
  grep -q '^13\.' "$ROOT/etc/debian_version" 2>/dev/null || { dit "root is not Debian 13"; return 1; }
  chroot "$ROOT" /bin/true 2>/dev/null || { dit "root cannot run /bin/true"; return 1; }
  local audit
  audit="$(chroot "$ROOT" /usr/bin/dpkg --audit 2>&1)" || { dit "dpkg fails in the root"; return 1; }
  [ -z "$audit" ] || { dit "dpkg reports broken packages in the root"; return 1; }
}


supprime_racine() {
  demonte_tout || meurt "cannot unmount everything under $ROOT, not deleting it"
  rm -f "$MARQUE"
  rm -rf --one-file-system "$ROOT"
}


installe_debootstrap() {
  command -v debootstrap >/dev/null && [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] && return
  etape "installing debootstrap"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends debootstrap debian-archive-keyring
}


# No service starts inside the root, and apt stays lean and needs no terminal
# (there is no /dev/pts inside). Set again at every run.
regle_racine() {
  rm -f "$ROOT/usr/sbin/policy-rc.d" "$ROOT/etc/apt/apt.conf.d/90pimola-ci"
  printf '#!/bin/sh\nexit 101\n' > "$ROOT/usr/sbin/policy-rc.d"
  chmod 755 "$ROOT/usr/sbin/policy-rc.d"
  printf '%s\n' 'APT::Install-Recommends "false";' 'Acquire::Languages "none";' \
    'Dpkg::Use-Pty "false";' > "$ROOT/etc/apt/apt.conf.d/90pimola-ci"
}


fabrique_racine() {
  installe_debootstrap
  [ -e "$ROOT" ] && supprime_racine
  etape "making a Debian 13 root in $ROOT (debootstrap, minbase)"
  mkdir -p "$ROOT"
  lance debootstrap --variant=minbase --components=main trixie "$ROOT" "$MIROIR"
  demonte_tout || meurt "debootstrap left mounts behind"
}


prepare_racine() {
  if racine_saine; then
    dit "reusing the root in $ROOT"
  else
    fabrique_racine
  fi
  regle_racine
  monte_tout
  etape "packages (tools/setup.sh)"
  dans_racine /src/tools/setup.sh
  if [ ! -f "$MARQUE" ]; then
    dans_racine apt-get clean
    date -u '+%F %T' > "$MARQUE"
  fi
}


versions() {
  local gtk adw
  gtk="$(chroot "$ROOT" pkg-config --modversion gtk4)"
  adw="$(chroot "$ROOT" pkg-config --modversion libadwaita-1)"
  dit "Debian $(cat "$ROOT/etc/debian_version"), gtk4 $gtk, libadwaita-1 $adw"
}


# The configuration comes from this run's arguments alone: a cache kept from
# an earlier run (say one narrowed to some folders) would silently narrow this
# one. Objects stay, so unchanged sources are not compiled again.
construit_et_teste() {
  rm -f "$ROOT$BUILD/CMakeCache.txt"
  etape "build and suite in $BUILD (PIMOLA_CMAKE_ARGS=$CMAKE_ARGS)"
  dans_racine PIMOLA_BUILD_DIR="$BUILD" PIMOLA_CMAKE_ARGS="$CMAKE_ARGS" /src/tools/test.sh "$@"
}


# The Debian package of that build, installed with apt in the root, started
# there on a virtual display, then removed (tools/test_install.sh --apt).
essaie_paquet() {
  dit "Debian package: cpack, apt install, start, removal"
  dans_racine /src/tools/test_install.sh --apt "$BUILD"
}

main() {
  case "$ROOT" in / | *[[:space:]*?\\[]*) meurt "unusable root folder '$ROOT'" ;; esac
  mkdir -p "$(dirname "$ROOT")"
  exec 9> "$ROOT.lock"
  if ! flock -n 9; then
    dit "waiting for another run that uses $ROOT"
    flock 9
  fi
  trap nettoie EXIT
  trap 'sur_signal INT 130' INT
  trap 'sur_signal TERM 143' TERM
  trap 'sur_signal HUP 129' HUP
  if [ -n "$(montages_sous_racine)$(processus_racine)" ]; then   # an earlier run was killed
    dit "stopping and unmounting what an earlier run left in $ROOT"
    demonte_tout || meurt "cannot unmount what an earlier run left under $ROOT"
  fi

  local debut=$SECONDS statut=0
  prepare_racine
  versions
  construit_et_teste "$@" || statut=$?
  if [ "$statut" -eq 0 ]; then
    essaie_paquet || statut=$?
  fi
  if [ "$statut" -eq 0 ]; then
    dit "passed in $((SECONDS - debut)) s"
  else
    dit "FAILED (status $statut) after $((SECONDS - debut)) s"
  fi
  return "$statut"
}


main "$@"
