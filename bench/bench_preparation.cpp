// Picture preparation timed beside the decoding floor: the texture of the
// prepared picture (keys "charge_texture/...") on each fixture upright (0),
// tilted (30), turned a quarter (90) and turned any other way (137),
// decode_image alone, libjpeg in this process at the same reduced scale
// and libpng's full decode of the same files, and djpeg (with the cost of
// starting it measured on a tiny file, so that it can be taken off). Object
// textures are timed too; their instruction counts come from bench_objet
// under callgrind.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/texture.hpp"
#include "bench/lanceur.hpp"
#include "drawings/objets.hpp"
#include "hands/decodage.hpp"
#include "hands/preparation.hpp"

namespace pimola::bench {

namespace {

constexpr std::array<const char*, 6> FIXTURES{"photo_12mp.jpg", "photo_12mp.png", "photo_12mp.gif",
                                              "alpha_4mp.png",  "anim_1mp.gif",   "petite_300.png"};
// The plots against size: crops of the photo in each format, then the
// 100-megapixel picture of that format (one round of its PNG takes seconds,
// so Google Benchmark runs it once per round).
constexpr std::array<const char*, 3> FORMATS_SERIE{"jpg", "png", "gif"};
constexpr std::array<const char*, 6> SERIE{"serie_640x480", "serie_1280x960", "serie_2016x1512",
                                           "serie_2880x2160", "serie_4032x3024", "grand_100mp"};

void prepare(benchmark::State& state, const std::string& chemin, double angle) {
  for (auto _ : state) {
    auto texture = charge_texture(std::filesystem::path(chemin), angle);
    if (!texture) state.SkipWithError("no texture");
    benchmark::DoNotOptimize(texture.get());
  }
}

void decode(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    auto decodee = decode_image(chemin, TAILLE_TRAVAIL);
    if (!decodee) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(decodee);
  }
}

// The 12-megapixel photo fits 294 at a reduction of 8: djpeg is asked for the
// same scale, writing its pixels nowhere. The time is the child's CPU time.
void djpeg(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    const double secondes = lance({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", chemin});
    if (secondes < 0) state.SkipWithError("djpeg failed");
    state.SetIterationTime(secondes);
  }
}

// libjpeg at 1/8 to RGBA rows, as the game's decoder asks it, in this
// process: the floor of a JPEG's preparation.
void libjpeg_1_8(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    const std::unique_ptr<FILE, int (*)(FILE*)> fichier(std::fopen(chemin.c_str(), "rb"), std::fclose);
    if (!fichier) {
      state.SkipWithError("no file");
      return;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr erreurs{};
    info.err = jpeg_std_error(&erreurs);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, fichier.get());
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1, info.scale_denom = 8, info.dct_method = JDCT_ISLOW;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> ligne(static_cast<std::size_t>(info.output_width) * 4);
    JSAMPROW rangee = ligne.data();
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, &rangee, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(ligne.data());
  }
}

// libpng's whole decode into one RGBA buffer: the floor of a PNG's.
void libpng_plein(benchmark::State& state, const std::string& chemin) {
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, chemin.c_str())) {
      state.SkipWithError("not a PNG");
      return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(pixels.data());
  }
}

void objet(benchmark::State& state, std::string categorie, std::string nom) {
  for (auto _ : state) {
    auto texture = genere_texture_objet(categorie, nom, 200);
    benchmark::DoNotOptimize(texture.get());
  }
}

void enregistre_objets(std::string_view categorie,
                       const std::vector<std::pair<std::string_view, DrawingOp>>& registre) {
  for (const auto& [nom, operation] : registre)
    benchmark::RegisterBenchmark(
        ("objet/" + std::string(categorie) + "/" + std::string(nom)).c_str(), objet,
        std::string(categorie), std::string(nom))
        ->Unit(benchmark::kMicrosecond);
}

int enregistre() {
  const std::string dossier = fixtures() + "/";
  for (const char* nom : FIXTURES)
    // Upright, tilted, a quarter turn and any other turn.
    for (double angle : {0.0, 30.0, 90.0, 137.0})
      benchmark::RegisterBenchmark(
          ("charge_texture/" + std::string(nom) + "/" + std::to_string(int(angle))).c_str(),
          prepare, dossier + nom, angle)
          ->Unit(benchmark::kMillisecond);
  for (const char* format : FORMATS_SERIE)
    for (const char* image : SERIE) {
      const std::string nom = std::string(image) + "." + format;
      // A fixture not made is left out of the plot, not timed as the placeholder.
      if (!std::filesystem::exists(dossier + nom)) continue;
      benchmark::RegisterBenchmark(("serie/" + nom).c_str(), prepare, dossier + nom, 0.0)
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::RegisterBenchmark("decode_image/photo_12mp.jpg", decode, dossier + FIXTURES[0])
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libjpeg_1_8/photo_12mp.jpg", libjpeg_1_8, dossier + "photo_12mp.jpg")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libpng_plein/photo_12mp.png", libpng_plein, dossier + "photo_12mp.png")
      ->Unit(benchmark::kMillisecond);
  // The second photo is the other picture of the exercises the click
  // benchmark answers: its floor counts in that bar.
  for (const char* nom : {"photo_12mp.jpg", "photo2_12mp.jpg", "minuscule_8.jpg"})
    benchmark::RegisterBenchmark(("djpeg_1_8/" + std::string(nom)).c_str(), djpeg, dossier + nom)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  enregistre_objets("formes", FORME_DRAWERS);
  enregistre_objets("images", IMAGE_DRAWERS);
  return 0;
}

const int enregistres = enregistre();

}  // namespace

}  // namespace pimola::bench
