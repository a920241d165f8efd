#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Checks Pimola installed like a desktop application, from an existing build
# folder (tools/build.sh or tools/test.sh made it; its install rules come from
# data/CMakeLists.txt).
#
#   tools/test_install.sh [BUILD]        install into a staging folder and check
#                                        the layout, the desktop entry and the
#                                        metainfo; start the installed game on a
#                                        virtual display with an empty HOME; make
#                                        the Debian package and check it
#   tools/test_install.sh --apt [BUILD]  the same, then install the package with
#                                        apt on this system, start the installed
#                                        game, remove the package and check that
#                                        nothing is left (CI's Debian 13 root)
#
#   BUILD               the build folder (default $PIMOLA_BUILD_DIR, else build/)
#   PIMOLA_SCREENSHOT   where to save a screenshot of the installed game (PNG)
#
# Missing tools are installed with apt-get (sudo when not root).
# Exit status: 0 when every check passes, 1 at the first failure.
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
ICI="$racine/tools"
. "$ICI/test_install_jeu.sh"
. "$ICI/test_install_paquet.sh"

APP_ID=org.kavrel.Pimola
PRIVE=lib/pimola          # the program's own folder, below the prefix
TMP=""


dit() { echo "== install [${SECONDS} s]: $*"; }


echec() { echo "== install: FAILED: $*" >&2; exit 1; }


nettoie() { if [ -n "$TMP" ]; then rm -rf "$TMP"; fi; }


# Installs the Debian packages that hold the given commands, when missing.
outils() {
  local manquants=() paire
  for paire in "$@"; do
    command -v "${paire%%:*}" >/dev/null || manquants+=("${paire#*:}")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  dit "installing ${manquants[*]}"
  local sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${manquants[@]}" >/dev/null
}


# desktop-file-validate knows the keys of version 1.5 of the desktop entry
# format (SingleMainWindow among them) from its release 0.27 on. An older one
# (Debian 12's 0.26) calls that one key an error: only that error is forgiven
# there, and only there; every other error counts, and so do they all on a
# newer validator.
valide_desktop() {
  local fichier="$1" sortie statut=0 version
  sortie="$(desktop-file-validate "$fichier" 2>&1)" || statut=$?
  [ -n "$sortie" ] && echo "$sortie"
  [ "$statut" -eq 0 ] && return 0
  version="$(dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null || echo 0)"
  if dpkg --compare-versions "$version" ge 0.27; then
    echec "desktop-file-validate rejects $fichier"
  fi
  local cle='key "SingleMainWindow" in group "Desktop Entry"'
  if ! echo "$sortie" | grep ': error: ' | grep -q "$cle" \
     || echo "$sortie" | grep ': error: ' | grep -vq "$cle"; then
    echec "desktop-file-validate rejects $fichier"
  fi
  dit "desktop-file-validate $version predates SingleMainWindow: that key alone is forgiven"
}


valide_metainfo() {
  appstreamcli validate --no-net "$1" || echec "appstreamcli rejects $1"
}


# The value of a key of the [Desktop Entry] group.
cle_desktop() {
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1" | head -n 1
}


# The desktop entry, its icon and the metainfo agree with one another and
# with what is installed under the prefix P (a staging folder, or / for the
# package).
verifie_integration() {
  local p="$1" desktop metainfo exec icone
  desktop="$p/usr/share/applications/$APP_ID.desktop"
  metainfo="$p/usr/share/metainfo/$APP_ID.metainfo.xml"
  valide_desktop "$desktop"
  valide_metainfo "$metainfo"
  exec="$(cle_desktop "$desktop" Exec)"
  [ -x "$p/usr/bin/${exec%% *}" ] || echec "Exec=$exec is not an installed program"
  icone="$(cle_desktop "$desktop" Icon)"
  [ -f "$p/usr/share/icons/hicolor/scalable/apps/$icone.svg" ] || echec "no scalable icon $icone"
  [ -f "$p/usr/share/icons/hicolor/symbolic/apps/$icone-symbolic.svg" ] || echec "no symbolic icon $icone"
  grep -q "<id>$APP_ID</id>" "$metainfo" || echec "metainfo id is not $APP_ID"
  grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" \
    || echec "metainfo does not launch $APP_ID.desktop"
  # Software centres hide or flag an application without an age rating; an
  # older validator only mentions its absence.
  grep -q '<content_rating type="oars-1\.[01]"' "$metainfo" || echec "metainfo has no content rating"
}


# The program, its resources and the link to it, under the prefix P.
verifie_programme() {
  local p="$1" lien image voix
  lien="$(readlink "$p/usr/bin/pimola")" || echec "bin/pimola is not a symbolic link"
  case "$lien" in /*) echec "bin/pimola points to an absolute path ($lien)" ;; esac
  [ "$(realpath -e "$p/usr/bin/pimola")" = "$(realpath "$p/usr/$PRIVE/pimola")" ] \
    || echec "bin/pimola -> $lien does not reach $PRIVE/pimola"
  if [ ! -f "$p/usr/$PRIVE/pimola" ] || [ ! -x "$p/usr/$PRIVE/pimola" ]; then
    echec "no program in $PRIVE"
  fi
  cmp -s "$racine/data/kavrel_logo.png" "$p/usr/$PRIVE/kavrel_logo.png" \
    || echec "kavrel_logo.png is not installed beside the program"
  for image in "$racine"/mains_defaut/*; do
    cmp -s "$image" "$p/usr/$PRIVE/mains_defaut/${image##*/}" \
      || echec "${image##*/} is not installed in $PRIVE/mains_defaut"
  done
  for voix in "$racine"/voix/*/*.wav; do
    cmp -s "$voix" "$p/usr/$PRIVE/voix/${voix#"$racine"/voix/}" \
      || echec "${voix#"$racine"/} is not installed in $PRIVE/voix"
  done
}


# Every file under the staging folder is one the install manifest names, so
# the manifest (and the package made from the same rules) owns them all.
verifie_manifeste() {
  local stage="$1" build="$2"
  # The manifest names files by their final path; some CMake releases put
  # DESTDIR in front.
  diff <(find "$stage" ! -type d -printf '/%P\n' | sort) \
       <(sed "s|^$stage/|/|" "$build/install_manifest.txt" | sort) \
    || echec "installed files and install_manifest.txt differ"
}


installe_staging() {
  local build="$1" stage="$2"
  DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null \
    || echec "cmake --install failed"
  verifie_manifeste "$stage" "$build"
  verifie_programme "$stage"
  verifie_integration "$stage"
  dit "staging install in $stage: layout, desktop entry and metainfo pass"
}


dossier_build() {
  local build="${1:-${PIMOLA_BUILD_DIR:-$racine/build}}"
  [ -x "$build/app/pimola" ] || echec "no program in $build/app: build first (tools/build.sh)"
  [ -f "$build/data/cmake_install.cmake" ] \
    || echec "$build has no install rules (the data folder is not part of the build)"
  realpath "$build"
}


main() {
  local apt=0
  if [ "${1:-}" = "--apt" ]; then apt=1; shift; fi
  local build
  build="$(dossier_build "${1:-}")"
  outils desktop-file-validate:desktop-file-utils appstreamcli:appstream \
         xvfb-run:xvfb xauth:xauth dbus-run-session:dbus-daemon xwininfo:x11-utils \
         import:imagemagick dpkg-shlibdeps:dpkg-dev file:file
  TMP="$(mktemp -d)"
  trap nettoie EXIT
  installe_staging "$build" "$TMP/stage"
  essaie_jeu "$TMP/stage/usr/bin/pimola" "$TMP/stage/usr/$PRIVE/mains_defaut" "$TMP/stage/usr/share"
  fabrique_paquet "$build" "$TMP/stage"
  if [ "$apt" -eq 1 ]; then
    essaie_paquet_apt "$DEB"
  fi
  dit "all checks passed"
}


if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  dans_xvfb "$@"
else
  main "$@"
fi
