/* Loads each icon file named on the command line the way the toolkit loads a
 * theme icon: from a stream, so that the image type is guessed from the first
 * bytes alone, not from the file name. Prints "WIDTHxHEIGHT PATH" for each;
 * exits 1 at the first file that does not load. Built and run by
 * tools/test_install.sh on the installed icons. */
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <stdio.h>

static int charge(const char* chemin) {
  g_autoptr(GFile) fichier = g_file_new_for_path(chemin);
  g_autoptr(GError) erreur = NULL;
  g_autoptr(GFileInputStream) flux = g_file_read(fichier, NULL, &erreur);
  g_autoptr(GdkPixbuf) image =
      flux ? gdk_pixbuf_new_from_stream(G_INPUT_STREAM(flux), NULL, &erreur) : NULL;
  if (!image) {
    fprintf(stderr, "%s: %s\n", chemin, erreur ? erreur->message : "not loaded");
    return 0;
  }
  printf("%dx%d %s\n", gdk_pixbuf_get_width(image), gdk_pixbuf_get_height(image), chemin);
  return 1;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!charge(argv[i])) return 1;
  return argc > 1 ? 0 : 2;
}
