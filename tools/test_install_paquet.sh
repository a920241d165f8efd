# shellcheck shell=bash
# Sourced by tools/test_install.sh: makes the Debian package with CPack and
# checks it; with --apt, installs it with apt, starts the installed game and
# removes the package again.

MAINTENEUR="Kavrel <contact@kavrel.org>"
DEB=""      # the package fabrique_paquet made


champ_deb() { dpkg-deb -f "$DEB" "$1"; }


# Name, section, maintainer, and dependencies read from the shared libraries
# the program links (dpkg-shlibdeps): the toolkit's two libraries among them.
verifie_controle() {
  [ "$(champ_deb Package)" = pimola ] || echec "package name is not pimola"
  # Section games would promise a program in /usr/games.
  [ "$(champ_deb Section)" = education ] || echec "section $(champ_deb Section), not education"
  [ "$(champ_deb Maintainer)" = "$MAINTENEUR" ] || echec "maintainer $(champ_deb Maintainer)"
  local depends
  depends="$(champ_deb Depends)"
  for lib in libgtk-4-1 libadwaita-1-0 libc6; do
    echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" || echec "Depends lacks $lib: $depends"
  done
  # Debian's triggers refresh the icon cache and the desktop database, so
  # the package needs no maintainer script.
  local membres
  membres="$(dpkg-deb --ctrl-tarfile "$DEB" | tar -t | grep -v '/$' | sort | tr '\n' ' ')"
  [ "$membres" = "./control ./md5sums " ] || echec "unexpected control members: $membres"
}


# The package holds exactly what the install rules put in the staging folder
# (prefix /usr), owned by root, with the same relative link to the program.
verifie_contenu() {
  local stage="$1" liste
  liste="$(dpkg-deb --fsys-tarfile "$DEB" | tar -tv)"
  diff <(echo "$liste" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort) \
       <(find "$stage" ! -type d -printf '/%P\n' | sort) \
    || echec "the package and the staging install hold different files"
  echo "$liste" | awk '$2 != "root/root" { exit 1 }' || echec "files not owned by root in the package"
  # Here-strings, not pipes: under pipefail, a grep -q that stops reading at
  # its match would fail the writer of a long text with SIGPIPE.
  grep -q " ./usr/bin/pimola -> $(readlink "$stage/usr/bin/pimola")\$" <<<"$liste" \
    || echec "usr/bin/pimola is not the same link in the package"
}


# lintian finds no error and no warning. The only override shipped is for
# the pictures beside the program in lib/pimola.
verifie_lintian() {
  local journal="$TMP/lintian.log" statut=0
  lintian --fail-on error,warning --display-info "$DEB" >"$journal" 2>&1 || statut=$?
  sed 's/^/   lintian: /' "$journal"
  [ "$statut" -eq 0 ] || echec "lintian finds errors or warnings in ${DEB##*/}"
  local surcharges
  surcharges="$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/lintian/overrides/pimola)"
  grep -v -e '^#' -e '^$' <<<"$surcharges" | grep -v '^pimola: image-file-in-usr-lib \[usr/lib/pimola/' \
    >/dev/null && echec "a lintian override for more than the pictures in lib/pimola"
  # The hand pictures' licence names its original holder, not only the repackager.
  local copyright
  copyright="$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/pimola/copyright)"
  grep -q '^Copyright: Microsoft Corporation$' <<<"$copyright" || echec "copyright does not name the drawings' holder"
  return 0
}


# A packaging build is configured with the tests off, and then needs no
# GoogleTest and builds nothing but what the package holds.
verifie_build_paquet() {
  local build="$TMP/build-paquet" cibles
  cmake -S "$racine" -B "$build" -DPIMOLA_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    >"$TMP/cmake-paquet.log" 2>&1 || { cat "$TMP/cmake-paquet.log" >&2; echec "tests-off configure failed"; }
  cibles="$(cmake --build "$build" --target help | sed -n 's/^\.\.\. //p')"
  echo "$cibles" | grep -qx 'pimola' || echec "the tests-off build has no pimola target"
  echo "$cibles" | grep -Eq '^(test_|pimola_vitrine)' && echec "the tests-off build still has test targets"
  dit "a tests-off build configures without GoogleTest and has no test target"
}


# fabrique_paquet BUILD STAGE: cpack in BUILD, then checks; sets DEB.
fabrique_paquet() {
  local build="$1" stage="$2" version arch journal="$TMP/cpack.log"
  (cd "$build" && cpack -G DEB) >"$journal" 2>&1 || { cat "$journal" >&2; echec "cpack failed"; }
  version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
  arch="$(dpkg --print-architecture)"
  DEB="$build/pimola_${version}_${arch}.deb"
  [ -f "$DEB" ] || echec "cpack made no ${DEB##*/}"
  grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$APP_ID.metainfo.xml" \
    || echec "the metainfo has no release $version"
  verifie_controle
  verifie_contenu "$stage"
  verifie_lintian
  verifie_build_paquet
  dit "${DEB##*/}: Depends: $(champ_deb Depends)"
}


etat_paquet() { dpkg-query -W -f='${db:Status-Status}' pimola 2>/dev/null || true; }


# After removal: no file of the package is left, no folder that only the
# package used, nothing named after it in the system's folders.
verifie_rien_ne_reste() {
  local fichiers="$1" chemin restes
  case "$(etat_paquet)" in "" | not-installed) ;; *) echec "after dpkg -r pimola is $(etat_paquet)" ;; esac
  while IFS= read -r chemin; do
    if [ -d "$chemin" ] && [ ! -L "$chemin" ]; then
      dpkg -S "$chemin" >/dev/null 2>&1 || echec "folder $chemin is left"
    elif [ -e "$chemin" ] || [ -L "$chemin" ]; then
      echec "$chemin is left"
    fi
  done <"$fichiers"
  restes="$(find /usr /etc /opt /var/lib/dpkg -xdev \
    \( -name pimola -o -name 'pimola.*' -o -name "$APP_ID*" \) 2>/dev/null)"
  [ -z "$restes" ] || echec "left after removal: $restes"
}


# essaie_paquet_apt DEB: as a school would, on this very system (root).
essaie_paquet_apt() {
  local deb="$1" journal="$TMP/apt.log" exec
  [ "$(id -u)" -eq 0 ] || echec "--apt installs a package: run it as root"
  if [ "$(etat_paquet)" = installed ]; then
    dit "removing the pimola package an earlier run left"
    dpkg -r pimola >/dev/null
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$journal" 2>&1 \
    || { cat "$journal" >&2; echec "apt-get install ${deb##*/} failed"; }
  [ "$(etat_paquet)" = installed ] || echec "pimola is not installed after apt-get install"
  dpkg -L pimola >"$TMP/fichiers"
  verifie_programme ""
  verifie_integration ""
  exec="$(cle_desktop "/usr/share/applications/$APP_ID.desktop" Exec)"
  essaie_jeu "$(command -v "${exec%% *}")" "/usr/$PRIVE/mains_defaut" /usr/share
  dpkg -r pimola >"$journal" 2>&1 || { cat "$journal" >&2; echec "dpkg -r pimola failed"; }
  verifie_rien_ne_reste "$TMP/fichiers"
  dit "apt installed, started and removed ${deb##*/}; nothing is left"
}
