// The pictures of things: car, diamond, dress, balloon, star, pizza, rocket.
#include "drawings/crayon.hpp"
#include "drawings/grille.hpp"
#include "drawings/images.hpp"

namespace pimola {

void _image_voiture(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba VITRE{179, 229, 252, 255};
  constexpr Rgba PNEU{33, 33, 33, 255};
  constexpr Rgba JANTE{117, 117, 117, 255};
  c.rectangle_arrondi(8, 52, 92, 80, 6, {229, 57, 53, 255});
  c.polygone({{20, 52}, {28, 32}, {72, 32}, {80, 52}}, {239, 83, 80, 255});
  c.rectangle_arrondi(30, 35, 46, 49, 2, VITRE);
  c.rectangle_arrondi(54, 35, 70, 49, 2, VITRE);
  // Whole wheels over the body's lower edge, the left one first.
  for (const double x : {25.0, 75.0}) {
    // Each disc covers the middle of the one before, so they go from large to small. The tyre
    // reaches from y = 70 to 90, half of it below the body's edge at 80.
    c.cercle(x, 80, 10, PNEU);
    c.cercle(x, 80, 6, JANTE);
    c.cercle(x, 80, 2, PNEU);
  }
  c.rectangle_arrondi(8, 60, 16, 65, 1, {255, 241, 118, 255});
  c.rectangle_arrondi(84, 60, 92, 65, 1, {239, 154, 154, 255});
  c.rectangle_arrondi(38, 52, 62, 55, 1, {183, 28, 28, 255});
}

// The contour runs outside the upper facets: the two triangles between them
// stay see-through.
void _image_diamant(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  c.polygone({{50, 8}, {65, 35}, {50, 92}, {35, 35}}, {64, 196, 255, 255});
  c.polygone({{50, 8}, {65, 35}, {50, 28}}, {128, 216, 255, 255});
  c.polygone({{50, 8}, {35, 35}, {50, 28}}, {179, 229, 252, 255});
  c.polygone({{20, 35}, {35, 35}, {50, 92}}, {2, 136, 209, 255});
  c.polygone({{80, 35}, {65, 35}, {50, 92}}, {1, 87, 155, 255});
  // The outline runs along y = 35 and back, so from x = 20 to 35 and from 65 to 80 it encloses
  // nothing. The area painted is the triangle (35, 35), (65, 35), (50, 28): what the two upper
  // facets leave of the first kite's top.
  c.polygone({{20, 35}, {80, 35}, {65, 35}, {50, 28}, {35, 35}}, {41, 182, 246, 255});
  c.contour({{50, 8}, {80, 35}, {50, 92}, {20, 35}}, {2, 119, 189, 255}, c.px(1, 60));
  // The dot's radius is in whole pixels: 6 at size 200, and never under 2 however small the
  // canvas.
  c.cercle_px(50, 22, c.px(2, 30), {255, 255, 255, 255});
}

void _image_robe(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba VIOLET{156, 39, 176, 255};
  c.polygone({{35, 15}, {65, 15}, {70, 35}, {30, 35}}, {171, 71, 188, 255});
  c.polygone({{30, 35}, {70, 35}, {85, 95}, {15, 95}}, {206, 147, 216, 255});
  // This narrower panel shares the skirt's waist but stops at y = 90, so the skirt shows on both
  // sides and below.
  c.polygone({{30, 35}, {70, 35}, {65, 90}, {35, 90}}, {186, 104, 200, 255});
  c.ellipse(40, 10, 20, 12, {248, 187, 208, 255});
  c.polygone({{35, 15}, {30, 5}, {22, 8}, {30, 35}}, VIOLET);
  c.polygone({{65, 15}, {70, 5}, {78, 8}, {70, 35}}, VIOLET);
  c.ligne({35, 45}, {65, 45}, VIOLET, c.px(1, 70));
  c.ligne({32, 58}, {68, 58}, VIOLET, c.px(1, 70));
  c.cercle_px(50, 25, c.px(2, 35), {240, 98, 146, 255});
}

// The highlight and the six rays are half transparent and replace the
// balloon's opaque red where they lie: a see-through patch and spokes.
void _image_ballon(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba ROUGE{255, 82, 82, 255};
  c.cercle(50, 42, 35, ROUGE);
  c.ellipse(28, 24, 16, 10, {255, 255, 255, 100});
  c.polygone({{47, 77}, {44, 85}, {50, 83}, {56, 85}, {53, 77}}, ROUGE);
  c.ligne({50, 85}, {50, 97}, {80, 80, 80, 255}, c.px(1, 60));
  // Rays run from 2 to 33 units out, inside the radius of 35: for a = 0 from (52, 42) to (83, 42).
  // The one at 240 degrees crosses the highlight and, drawn later, takes its place there.
  for (int a = 0; a < 360; a += 60) {
    c.ligne(point_polaire({50, 42}, 2, 2, a), point_polaire({50, 42}, 33, 33, a), {255, 23, 68, 80},
            c.px(1, 80));
  }
}

void _image_etoile(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  c.polygone_contour(polygone_etoile(44, 18), {253, 216, 53, 255}, {249, 168, 37, 255},
                     c.px(1, 50));
  // Alpha 120 replaces the opaque yellow instead of tinting it, so the star's inside turns half
  // see-through; the opaque disc drawn next closes its centre.
  c.polygone(polygone_etoile(30, 14), {255, 238, 88, 120});
  c.cercle(50, 50, 8, {255, 241, 118, 255});
}

// The pale band goes last and covers the lower part of the bottom topping.
void _image_pizza(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba TOMATE{211, 47, 47, 255};
  constexpr Rgba BASILIC{51, 105, 30, 255};
  c.polygone({{50, 10}, {95, 90}, {5, 90}}, {249, 168, 37, 255});
  c.polygone({{50, 12}, {92, 88}, {8, 88}}, {239, 83, 80, 255});
  c.polygone({{50, 14}, {88, 86}, {12, 86}}, {255, 193, 7, 255});
  c.cercle(50, 50, 5, TOMATE);
  c.cercle(38, 65, 4, TOMATE);
  c.cercle(62, 65, 4, TOMATE);
  c.cercle(50, 75, 3.5, TOMATE);
  c.cercle(43, 55, 3, BASILIC);
  c.cercle(57, 58, 3, BASILIC);
  c.cercle(48, 70, 2.5, BASILIC);
  c.contour({{50, 10}, {95, 90}, {5, 90}}, {230, 81, 0, 255}, c.px(2, 40));
  // At size 200 the band is 15 px wide, 7.5 units, and spans y = 74.25 to 81.75, while the topping
  // at y = 75 reaches from 71.5 to 78.5.
  c.ligne({27, 78}, {73, 78}, {255, 241, 118, 255}, c.px(6, 13));
}

void _image_fusee(SurfaceDessin& draw, int size) {
  Crayon c(draw, size);
  constexpr Rgba AILERON{255, 138, 101, 255};
  c.polygone({{50, 5}, {65, 55}, {35, 55}}, {239, 83, 80, 255});
  c.polygone({{50, 5}, {55, 55}, {45, 55}}, {255, 205, 210, 255});
  c.rectangle_arrondi(35, 55, 65, 75, 4, {144, 164, 174, 255});
  c.cercle(50, 45, 8, {179, 229, 252, 255});
  c.cercle(50, 45, 5, {129, 212, 250, 255});
  // The fins' inner edges, y = 60 to 70, lie on the straight part of the body's sides, which the
  // corner radius of 4 leaves from 59 to 71.
  c.polygone({{35, 60}, {20, 75}, {30, 75}, {35, 70}}, AILERON);
  c.polygone({{65, 60}, {80, 75}, {70, 75}, {65, 70}}, AILERON);
  c.polygone({{40, 75}, {60, 75}, {50, 95}}, {255, 87, 34, 255});
  c.ellipse(44, 75, 12, 20, {255, 152, 0, 255});
  c.ellipse(47, 77, 6, 12, {253, 216, 53, 255});
}

}  // namespace pimola
