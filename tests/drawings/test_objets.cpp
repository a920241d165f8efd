#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawings/objets.hpp"

using namespace pimola;

namespace {

constexpr Rgba TRANSPARENT{0, 0, 0, 0};

struct Objet {
  std::string categorie, nom;
};

std::vector<Objet> tous_les_objets() {
  std::vector<Objet> objets;
  for (const auto& [nom, op] : FORME_DRAWERS) objets.push_back({"formes", std::string(nom)});
  for (const auto& [nom, op] : IMAGE_DRAWERS) objets.push_back({"images", std::string(nom)});
  return objets;
}

bool transparente(const ImageRGBA& image) {
  for (const std::uint8_t octet : image.pixels)
    if (octet != 0) return false;
  return true;
}

}  // namespace

// Every object draws something and leaves its canvas's corners untouched.
TEST(Objets, CornersStayTransparent) {
  ASSERT_EQ(tous_les_objets().size(), 16u);
  for (const int size : {200, 150, 37}) {
    for (const Objet& o : tous_les_objets()) {
      const ImageRGBA image = dessine_objet(o.categorie, o.nom, size);
      ASSERT_EQ(image.largeur, size);
      ASSERT_EQ(image.hauteur, size);
      EXPECT_FALSE(transparente(image)) << o.nom;
      for (const auto& [x, y] :
           {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(image.pixel(x, y), TRANSPARENT) << o.categorie << " " << o.nom << " " << size;
    }
  }
}

// "formes" picks the shapes, any other category the pictures; a name that
// the chosen registry lacks draws nothing.
TEST(Objets, CategoryChoosesTheRegistryAndUnknownNamesDrawNothing) {
  const std::vector<Objet> vides{
      {"images", "cercle"}, {"formes", "chat"},   {"formes", ""}, {"Formes", "cercle"},
      {"images", "Chat"},   {"formes ", "carre"}, {"", ""},       {"images", "chat "}};
  for (const Objet& o : vides) {
    const ImageRGBA image = dessine_objet(o.categorie, o.nom, 60);
    EXPECT_EQ(image.largeur, 60);
    EXPECT_TRUE(transparente(image)) << "'" << o.categorie << "' '" << o.nom << "'";
  }
  const ImageRGBA chat = dessine_objet("images", "chat", 80);
  EXPECT_EQ(dessine_objet("", "chat", 80).pixels, chat.pixels);
  EXPECT_EQ(dessine_objet("n'importe", "chat", 80).pixels, chat.pixels);
  // "etoile" names the plain star among shapes and the decorated one among pictures.
  EXPECT_EQ(dessine_objet("formes", "etoile", 200).pixel(100, 100), (Rgba{253, 216, 53, 255}));
  EXPECT_EQ(dessine_objet("images", "etoile", 200).pixel(100, 100), (Rgba{255, 241, 118, 255}));
}

// Each call draws afresh: the same object twice gives the same pixels.
TEST(Objets, DrawingAgainGivesTheSamePixels) {
  for (const Objet& o : tous_les_objets())
    EXPECT_EQ(dessine_objet(o.categorie, o.nom, 120).pixels,
              dessine_objet(o.categorie, o.nom, 120).pixels)
        << o.nom;
}

TEST(Objets, TinyCanvasesDrawWithoutFailing) {
  for (const int size : {1, 2, 3}) {
    for (const Objet& o : tous_les_objets()) {
      const ImageRGBA image = dessine_objet(o.categorie, o.nom, size);
      EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size * 4)) << o.nom;
    }
  }
}
