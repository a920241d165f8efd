// Decoding that can be stopped: a cancelled GCancellable ends a decode at its
// next row, and the decode gives nothing, so that the caller drops it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hands/decodage.hpp"
#include "hands/preparation.hpp"
#include "outils.hpp"

using namespace pimola;
using essai::DossierTemporaire;
namespace fs = std::filesystem;

namespace {

struct Annulation {
  GCancellable* c = g_cancellable_new();
  ~Annulation() { g_object_unref(c); }
};

// A grey PNG of cote x cote stored without compression: its file is as large
// as its pixels, so that decoding it reads for a long while.
void ecris_png_gris(const fs::path& chemin, int cote) {
  FILE* f = std::fopen(chemin.c_str(), "wb");
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_compression_level(png, 0);
  png_set_IHDR(png, info, static_cast<png_uint_32>(cote), static_cast<png_uint_32>(cote), 8, PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  std::vector<png_byte> ligne(static_cast<std::size_t>(cote));
  for (int y = 0; y < cote; ++y) {
    for (int x = 0; x < cote; ++x) ligne[static_cast<std::size_t>(x)] = static_cast<png_byte>(x ^ y);
    png_write_row(png, ligne.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// How far this process has read into the file, by any descriptor open on
// it; -1 while none is.
long long position_de_lecture(const fs::path& chemin) {
  long long position = -1;
  for (const auto& entree : fs::directory_iterator("/proc/self/fd")) {
    std::error_code erreur;
    if (fs::read_symlink(entree.path(), erreur) != chemin) continue;
    std::ifstream infos("/proc/self/fdinfo/" + entree.path().filename().string());
    std::string cle;
    long long valeur = 0;
    while (infos >> cle >> valeur)
      if (cle == "pos:") position = std::max(position, valeur);
  }
  return position;
}

}  // namespace

// Cancelled before the decode starts: nothing in every format, and the
// placeholder from prepare_image (which the caller drops).
TEST(Annulation, CancelledBeforeTheStartGivesNothing) {
  DossierTemporaire dossier;
  const auto image = essai::pixbuf_uni(600, 400, {200, 40, 40, 255});
  essai::enregistre(image.get(), dossier / "a.png", "png");
  essai::enregistre(image.get(), dossier / "a.jpg", "jpeg");
  // A red 1 x 1 GIF: a two-colour table, one frame, LZW clear, index 0, end.
  static constexpr char GIF_ROUGE[] =
      "GIF89a\x01\0\x01\0\x80\0\0\xff\0\0\0\0\xff"
      "\x2c\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;";
  essai::ecrit_fichier(dossier / "a.gif", std::string(GIF_ROUGE, sizeof GIF_ROUGE - 1));
  Annulation annulation;
  g_cancellable_cancel(annulation.c);
  for (const char* nom : {"a.png", "a.jpg", "a.gif"}) {
    SCOPED_TRACE(nom);
    EXPECT_TRUE(decode_image(dossier / nom, TAILLE_TRAVAIL)) << "the file itself must decode";
    EXPECT_FALSE(decode_image(dossier / nom, TAILLE_TRAVAIL, annulation.c));
    EXPECT_EQ(prepare_image(dossier / nom, 0.0, 1, annulation.c).pixel(BTN_SIZE / 2, BTN_SIZE / 2),
              COULEUR_PLACEHOLDER);
  }
}

// Cancelled from another thread once the decoder has read 8 MiB of a 64 MB
// picture: it stops there, reading little more, and gives nothing. The same file decodes whole
// when nothing cancels it.
TEST(Annulation, CancelledMidwayFromAnotherThreadGivesNothing) {
  DossierTemporaire dossier;
  const fs::path chemin = fs::canonical(dossier.chemin()) / "grand_gauche.png";
  ecris_png_gris(chemin, 8000);
  ASSERT_GT(fs::file_size(chemin), 60'000'000u);

  Annulation annulation;
  std::atomic<bool> fini = false;
  std::optional<ImageDecodee> decodee;
  std::thread decodage([&] {
    decodee = decode_image(chemin, TAILLE_TRAVAIL, annulation.c);
    fini = true;
  });
  // The trigger: the decoder's own reading position, watched until it
  // passes 8 MiB (a deadline guards against a decoder that never reads).
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool declenche = false;
  while (!fini && !declenche && std::chrono::steady_clock::now() < limite)
    declenche = position_de_lecture(chemin) >= (8LL << 20);
  if (declenche) g_cancellable_cancel(annulation.c);
  // How far it goes on reading once cancelled, watched until it ends.
  long long plus_loin = 0;
  while (!fini) plus_loin = std::max(plus_loin, position_de_lecture(chemin));
  decodage.join();
  ASSERT_TRUE(declenche) << "the decode ended before it read 8 MiB";
  EXPECT_FALSE(decodee);
  EXPECT_LT(plus_loin, 24LL << 20) << "the decode went on reading once cancelled";

  const auto entiere = decode_image(chemin, TAILLE_TRAVAIL);
  ASSERT_TRUE(entiere);
  EXPECT_EQ(entiere->vraie, (Taille{8000, 8000}));
}
