# shellcheck shell=bash
# Sourced by tools/test_install.sh: starts an installed Pimola on a virtual
# display with an empty HOME, as a pupil's first start, with every toolkit
# warning fatal (a missing or unreadable application icon among them), and
# checks what a person sees, the window's class and what the start leaves in
# HOME.

ATTENTE=30          # seconds a step may take before it counts as failed
LOGO_RVB="42 107 214"   # the blue of kavrel_logo.png
LOGO_PIXELS=1000    # the logo of the header bar covers several thousand
MAINS_PIXELS=5000   # two hand pictures cover tens of thousands


# Counts, among a window's pixels (one "r g b" line each), the pixels of the
# logo's blue and the pixels of skin (red over green over blue, well apart),
# which the light grey placeholder and the texts never are.
compte_pixels() {
  awk -v logo="$LOGO_RVB" '
    BEGIN { split(logo, l, " ") }
    function ecart(a, b) { return a > b ? a - b : b - a }
    {
      if (ecart($1, l[1]) <= 12 && ecart($2, l[2]) <= 12 && ecart($3, l[3]) <= 12) bleu++
      if ($1 > $2 && $2 > $3 && $1 - $3 >= 40) peau++
    }
    END { print bleu + 0, peau + 0 }'
}


pixels_fenetre() {
  import -window "$1" -depth 8 rgb:- 2>/dev/null | od -An -v -tu1 -w3
}


# Number of top-level windows called Pimola.
fenetres_pimola() {
  xwininfo -root -children | grep -c '"Pimola": (' || true
}


# Waits until the window is drawn with the logo and two hand pictures; gives
# up after ATTENTE seconds.
attend_dessin() {
  local fenetre="$1" pid="$2" fin=$((SECONDS + ATTENTE)) bleu=0 peau=0
  while [ "$SECONDS" -lt "$fin" ]; do
    kill -0 "$pid" 2>/dev/null || echec "the game stopped on its own"
    read -r bleu peau < <(pixels_fenetre "$fenetre" | compte_pixels)
    [ "$bleu" -ge "$LOGO_PIXELS" ] && [ "$peau" -ge "$MAINS_PIXELS" ] && return 0
    sleep 1
  done
  echec "no logo and hand pictures in the window (logo blue: $bleu, skin: $peau pixels)"
}


attend_fenetre() {
  local pid="$1" fin=$((SECONDS + ATTENTE))
  while [ "$SECONDS" -lt "$fin" ]; do
    kill -0 "$pid" 2>/dev/null || echec "the game stopped on its own"
    xwininfo -name Pimola 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
    sleep 0.5
  done
  echec "no Pimola window after $ATTENTE s"
}


# A second start only brings the running game forward, and ends at once.
verifie_instance_unique() {
  local programme="$1"
  timeout "$ATTENTE" "$programme" >/dev/null 2>&1 || echec "a second start failed or hung"
  [ "$(fenetres_pimola)" -eq 1 ] || echec "a second start opened another window"
}


# Taskbars outside GNOME group a window with its launcher when the window's
# class (WM_CLASS: instance, then class) is the entry's StartupWMClass. The
# application id, which the toolkit also gives a Wayland compositor as the
# window's app id, is the desktop entry's name.
verifie_classe() {
  local classe id
  classe="$(xprop -id "$1" WM_CLASS)"
  echo "$classe" | grep -q "= \"$CLASSE_FENETRE\"," \
    || echec "the window's $classe is not the desktop entry's StartupWMClass=$CLASSE_FENETRE"
  id="$(xprop -id "$1" _GTK_APPLICATION_ID)"
  echo "$id" | grep -q "= \"$APP_ID\"\$" || echec "the window's $id is not $APP_ID"
}


# Runs on the virtual display, inside the private session bus.
dans_xvfb() {
  local programme="$1" journal="$2" pid fenetre
  "$programme" >"$journal" 2>&1 &
  pid=$!
  # A failed check must not leave the game behind on the dying display.
  # shellcheck disable=SC2064  # this pid, now
  trap "kill -TERM $pid 2>/dev/null || true" EXIT
  attend_fenetre "$pid"
  fenetre="$(xwininfo -name Pimola | awk '/Window id:/ { print $4 }')"
  verifie_classe "$fenetre"
  attend_dessin "$fenetre" "$pid"
  [ "$(fenetres_pimola)" -eq 1 ] || echec "the game opened more than one window"
  verifie_instance_unique "$programme"
  if [ -n "${PIMOLA_SCREENSHOT:-}" ]; then
    import -window root "$PIMOLA_SCREENSHOT" || echec "no screenshot"
    dit "screenshot: $PIMOLA_SCREENSHOT"
  fi
  kill -0 "$pid" 2>/dev/null || echec "the game stopped on its own"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
}


# The first start copied the installed default pictures into the default
# pictures folder, and wrote nothing else there: settings are written only
# when the pupil changes one.
verifie_premier_depart() {
  local home="$1" mains_defaut="$2" image
  [ -d "$home/.config/kavrel/mains" ] || echec "no $home/.config/kavrel/mains after the first start"
  diff <(ls -A "$mains_defaut") <(ls -A "$home/.config/kavrel/mains") \
    || echec "the first-run pictures differ from the installed default pictures"
  for image in "$mains_defaut"/*; do
    cmp -s "$image" "$home/.config/kavrel/mains/${image##*/}" || echec "${image##*/} was not copied whole"
  done
  [ "$(ls -A "$home/.config/kavrel")" = mains ] || echec "the first start wrote more than the pictures"
}


# essaie_jeu PROGRAM MAINS_DEFAUT SHARE: PROGRAM as the desktop starts it;
# MAINS_DEFAUT, the installed default pictures; SHARE, the installed data
# folder (for the icon).
essaie_jeu() {
  local programme="$1" mains_defaut="$2" share="$3" home journal statut=0
  home="$(mktemp -d "$TMP/home.XXXXXX")"
  journal="$home.log"
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_DATA_DIRS="$share:/usr/local/share:/usr/share" \
    GSK_RENDERER=cairo G_DEBUG=fatal-warnings GTK_A11Y=none \
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
    "$ICI/test_install.sh" --dans-xvfb "$programme" "$journal" || statut=$?
  if [ "$statut" -ne 0 ]; then
    sed 's/^/   game: /' "$journal" >&2 || true
    echec "the installed game failed on the virtual display ($programme)"
  fi
  # A warning is fatal here; a mere message about the icon fails too.
  sed 's/^/   game: /' "$journal" >&2 || true
  if grep -qi 'icon' "$journal"; then echec "the installed game complains about an icon"; fi
  verifie_premier_depart "$home" "$mains_defaut"
  dit "$programme: window with logo and hand pictures, first-run pictures in place"
}
