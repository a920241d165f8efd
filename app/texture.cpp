/*
 * Turns pixels, whether prepared from a hand picture or drawn as an object, into a GDK texture
 * through one shared function that hands over the pixel buffer instead of copying it.
 */
#include "app/texture.hpp"

#include "common/protege.hpp"
#include "drawings/objets.hpp"
#include "hands/preparation.hpp"

#include <utility>

namespace pimola {

RefPtr<GdkTexture> texture_depuis_image(ImageRGBA image) {
  const int largeur = image.largeur;
  const int hauteur = image.hauteur;
  // The bytes move into the GBytes, which frees them with the vector.
  auto* garde = new std::vector<std::uint8_t>(std::move(image.pixels));
  GBytesPtr octets(g_bytes_new_with_free_func(
      garde->data(), garde->size(),
      [](gpointer p) {
        // Runs when the last reference to the bytes goes, possibly long after the return; p is the
        // vector itself, not its data.
        protege("texture_depuis_image", [p] { delete static_cast<std::vector<std::uint8_t>*>(p); });
      },
      garde));
  // Rows are tightly packed at four bytes a pixel, so a width of 200 gives a stride of 800.
  return take_ref(gdk_memory_texture_new(largeur, hauteur, GDK_MEMORY_R8G8B8A8, octets.get(),
                                         static_cast<gsize>(largeur) * 4));
}

RefPtr<GdkTexture> charge_texture(const std::optional<std::filesystem::path>& chemin, double angle, int echelle) {
  return texture_depuis_image(prepare_image(chemin, angle, echelle));
}

RefPtr<GdkTexture> genere_texture_objet(std::string_view categorie, std::string_view nom, int size) {
  return texture_depuis_image(dessine_objet(categorie, nom, size));
}

}  // namespace pimola
