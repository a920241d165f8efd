/*
 * Rasterises shapes with cairo and writes them onto a straight-alpha canvas. Each drawing method
 * describes its shape as a path and hands it to couvre, which measures it, paints it into a
 * coverage mask of that size and lets pose_masque lay the colour. A colour replaces what is
 * beneath in proportion to coverage, whatever its own alpha, so a half transparent shape makes an
 * opaque canvas see-through. Only the canvas carries over from one call to the next, so later
 * shapes cover earlier ones.
 */
#include "drawings/surface.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace pimola {

namespace {

struct CairoDetruit {
  void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
using Contexte = std::unique_ptr<cairo_t, CairoDetruit>;
using Masque = std::unique_ptr<cairo_surface_t, CairoDetruit>;

// How a path becomes coverage: filled, or stroked at a width with flat ends.
struct Pinceau {
  bool trace = false;
  double largeur = 0;
};

// The whole pixels a primitive may touch: its box on the canvas.
struct Zone {
  int x = 0;
  int y = 0;
  int largeur = 0;
  int hauteur = 0;
};

double degres_en_radians(double degres) { return degres * std::numbers::pi / 180.0; }

Boite ordonnee(Boite b) {
  return {std::min(b.x0, b.x1), std::min(b.y0, b.y1), std::max(b.x0, b.x1), std::max(b.y0, b.y1)};
}

Contexte contexte_sur(cairo_surface_t* surface) {
  Contexte cr(cairo_create(surface));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GRAY);
  return cr;
}

// Used both for measuring and for painting: if the two differed, the stroke could outgrow the mask
// made for it and be cut off.
void regle_trait(cairo_t* cr, const Pinceau& pinceau) {
  cairo_set_line_width(cr, pinceau.largeur);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void peint(cairo_t* cr, const Pinceau& pinceau) {
  if (!pinceau.trace) {
    cairo_fill(cr);
    return;
  }
  regle_trait(cr, pinceau);
  cairo_stroke(cr);
}

// The pixels the path's paint reaches, learnt on a throwaway context so that
// the coverage mask only spans the primitive's own box, clipped to the canvas.
template <typename Chemin>
Zone zone_touchee(const ImageRGBA& toile, const Pinceau& pinceau, const Chemin& chemin) {
  // One pixel is enough, since cairo's extents ignore the surface's size and clip.
  Masque brouillon(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  Contexte cr = contexte_sur(brouillon.get());
  chemin(cr.get());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (pinceau.trace) {
    regle_trait(cr.get(), pinceau);
    cairo_stroke_extents(cr.get(), &x0, &y0, &x1, &y1);
  } else {
    cairo_fill_extents(cr.get(), &x0, &y0, &x1, &y1);
  }
  // Also turns a NaN into 0.
  const auto borne = [](double v, int max) {
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined.
    return v > 0 ? (v < max ? static_cast<int>(v) : max) : 0;
  };
  // Rounding outwards keeps partly covered edge pixels: 12.5 to 49.5 gives columns 12 to 49, a
  // width of 38. A shape wholly off the canvas has both edges clamped to one value, hence a size
  // of 0, which couvre drops.
  const int gx = borne(std::floor(x0), toile.largeur), dx = borne(std::ceil(x1), toile.largeur);
  const int gy = borne(std::floor(y0), toile.hauteur), dy = borne(std::ceil(y1), toile.hauteur);
  return {gx, gy, dx - gx, dy - gy};
}

// Writes `couleur` through the coverage mask onto the canvas. Most covered
// pixels are covered whole and simply take the colour; only edge pixels need
// the mix, so rows are walked by pointer and the mix is left to them.
void pose_masque(ImageRGBA& toile, const Zone& zone, cairo_surface_t* masque, Rgba couleur) {
  cairo_surface_flush(masque);
  const unsigned char* octets = cairo_image_surface_get_data(masque);
  // Cairo may pad the mask's rows, so they are stepped by its stride and not by zone.largeur.
  const int pas = cairo_image_surface_get_stride(masque);
  if (!octets) return;
  for (int j = 0; j < zone.hauteur; ++j) {
    const unsigned char* couverture = octets + static_cast<std::size_t>(j) * pas;
    std::uint8_t* pixel = toile.pixels.data() + toile.decalage(zone.x, zone.y + j);
    for (int i = 0; i < zone.largeur; ++i, pixel += 4) {
      const std::uint8_t c = couverture[i];
      if (c == 0) continue;
      const Rgba resultat =
          c == 255 ? couleur
                   : melange_couverture({pixel[0], pixel[1], pixel[2], pixel[3]}, couleur, c);
      std::copy(resultat.begin(), resultat.end(), pixel);
    }
  }
}

// Rasterises one primitive into its own coverage mask and writes its colour.
template <typename Chemin>
void couvre(ImageRGBA& toile, Rgba couleur, const Pinceau& pinceau, const Chemin& chemin) {
  // chemin runs twice, here and on the mask, so it must build the same path each time and leave
  // the canvas alone.
  const Zone zone = zone_touchee(toile, pinceau, chemin);
  if (zone.largeur <= 0 || zone.hauteur <= 0) return;
  Masque masque(cairo_image_surface_create(CAIRO_FORMAT_A8, zone.largeur, zone.hauteur));
  if (cairo_surface_status(masque.get()) != CAIRO_STATUS_SUCCESS) return;
  Contexte cr = contexte_sur(masque.get());
  // Paths are in canvas pixels; this shift puts canvas column zone.x in mask column 0. Being a
  // whole number of pixels, it leaves the edge coverage unchanged.
  cairo_translate(cr.get(), -zone.x, -zone.y);
  chemin(cr.get());
  peint(cr.get(), pinceau);
  pose_masque(toile, zone, masque.get(), couleur);
}

void chemin_ellipse(cairo_t* cr, Boite b) {
  // The unit circle is stretched to the box. A half-axis of 0 would make the matrix singular and
  // put the context in error, so callers check a_une_aire first.
  cairo_save(cr);
  cairo_translate(cr, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  cairo_scale(cr, (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

bool a_une_aire(Boite b) { return b.x1 > b.x0 && b.y1 > b.y0; }

}  // namespace

// Mixes colours weighted by alpha, then divides by the new alpha to get back to straight values.
// White at alpha 100 over opaque (255, 82, 82) with coverage 128 gives alpha 177 and (255, 131,
// 131).
Rgba melange_couverture(Rgba dessous, Rgba couleur, std::uint8_t couverture) {
  if (couverture == 255) return couleur;
  if (couverture == 0) return dessous;
  const double k = couverture / 255.0;
  const double alpha = couleur[3] * k + dessous[3] * (1 - k);
  // Also keeps the division below away from a zero alpha.
  if (std::lround(alpha) == 0) return {0, 0, 0, 0};
  Rgba resultat{};
  for (int c = 0; c < 3; ++c) {
    const double premultiplie = couleur[c] * couleur[3] * k + dessous[c] * dessous[3] * (1 - k);
    resultat[c] =
        static_cast<std::uint8_t>(std::clamp(std::lround(premultiplie / alpha), 0L, 255L));
  }
  resultat[3] = static_cast<std::uint8_t>(std::lround(alpha));
  return resultat;
}

void SurfaceDessin::ellipse(Boite boite, Rgba fill) {
  const Boite b = ordonnee(boite);
  if (!a_une_aire(b)) return;
  couvre(toile_, fill, {}, [&](cairo_t* cr) { chemin_ellipse(cr, b); });
}

void SurfaceDessin::rectangle(Boite boite, Rgba fill) {
  const Boite b = ordonnee(boite);
  if (!a_une_aire(b)) return;
  couvre(toile_, fill, {},
         [&](cairo_t* cr) { cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0); });
}

void SurfaceDessin::rectangle_arrondi(Boite boite, double rayon, Rgba fill) {
  const Boite b = ordonnee(boite);
  if (!a_une_aire(b)) return;
  // At most half the shorter side, or opposite corners would overlap: a 40 x 10 box asked for 8
  // gets 5.
  const double r = std::clamp(rayon, 0.0, std::min(b.x1 - b.x0, b.y1 - b.y0) / 2);
  const double pi = std::numbers::pi;
  couvre(toile_, fill, {}, [&](cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x1 - r, b.y0 + r, r, -pi / 2, 0);
    cairo_arc(cr, b.x1 - r, b.y1 - r, r, 0, pi / 2);
    cairo_arc(cr, b.x0 + r, b.y1 - r, r, pi / 2, pi);
    cairo_arc(cr, b.x0 + r, b.y0 + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
  });
}

// The outline goes on after the fill and is centred on the edge, so half its width covers the
// fill. Two points enclose no area, but their outline still shows.
void SurfaceDessin::polygone(std::span<const Point> points, std::optional<Rgba> fill,
                             std::optional<Rgba> outline, int largeur) {
  if (points.size() < 2) return;
  const auto chemin = [&](cairo_t* cr) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (const Point& p : points.subspan(1)) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
  };
  if (fill) couvre(toile_, *fill, {}, chemin);
  if (outline && largeur > 0)
    couvre(toile_, *outline, {true, static_cast<double>(largeur)}, chemin);
}

// The path goes from the centre along the arc and back. With y downwards, 180 to 360 passes
// through 270, the top, and so gives the upper half. Cairo adds full turns to fin while it is
// below debut.
void SurfaceDessin::secteur(Boite boite, double debut, double fin, Rgba fill) {
  const Boite b = ordonnee(boite);
  if (!a_une_aire(b)) return;
  couvre(toile_, fill, {}, [&](cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    cairo_scale(cr, (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2);
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1, degres_en_radians(debut), degres_en_radians(fin));
    cairo_close_path(cr);
    cairo_restore(cr);
  });
}

// The flat ends stop exactly at a and b, so a line whose two points coincide paints nothing.
void SurfaceDessin::ligne(Point a, Point b, Rgba couleur, int largeur) {
  if (largeur <= 0) return;
  couvre(toile_, couleur, {true, static_cast<double>(largeur)}, [&](cairo_t* cr) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
  });
}

}  // namespace pimola
