#include "settings/lecture.hpp"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pimola {

namespace {

// Builds the tree as the library's own reader does, but finds a repeated
// key through a hash per open object: the ordered object searches its
// members one by one, which a file of a hundred thousand members would pay
// for every member.
class Constructeur {
public:
  bool null() { return place(Json(nullptr)); }
  bool boolean(bool v) { return place(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return place(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return place(Json(v)); }
  bool number_float(Json::number_float_t v, const std::string&) { return place(Json(v)); }
  bool string(std::string& v) { return place(Json(std::move(v))); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) {
    if (!ouvre(Json::object())) return false;
    objets_.emplace_back();
    return true;
  }
  bool start_array(std::size_t) { return ouvre(Json::array()); }
  bool end_object();
  bool end_array() {
    pile_.pop_back();
    return true;
  }
  bool key(std::string& cle) {
    objets_.back().cle = std::move(cle);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    refuse_ = refuse_ || e.id == 406;  // a number past a double, in valid JSON
    return false;
  }

  Json racine;
  bool refuse_ = false;

private:
  // An open object: the key of the member to come, where each key read so
  // far stands, and the members. They go into the object once it closes:
  // the object's own vector, whose keys are const, would copy every member
  // whole each time it grows.
  struct Objet {
    std::string cle;
    std::unordered_map<std::string, std::size_t> places;
    std::vector<std::pair<std::string, Json>> membres;
  };

  Json* pose(Json&& v);
  bool place(Json&& v) { return pose(std::move(v)) != nullptr; }
  bool ouvre(Json&& conteneur) {
    refuse_ = pile_.size() >= PROFONDEUR_MAX || ++conteneurs_ > CONTENEURS_MAX;
    if (!refuse_) pile_.push_back(pose(std::move(conteneur)));
    return !refuse_;
  }

  std::vector<Json*> pile_;    // the containers open, innermost last
  std::vector<Objet> objets_;  // the objects among them
  std::size_t conteneurs_ = 0;
};


// Places a value in the open container (or as the root) and gives where it
// now is; that place stays put while the value is the innermost one open.
Json* Constructeur::pose(Json&& v) {
  if (pile_.empty()) return &(racine = std::move(v));
  if (Json& haut = *pile_.back(); haut.is_array()) {
    auto& elements = haut.get_ref<Json::array_t&>();
    return &elements.emplace_back(std::move(v));
  }
  Objet& objet = objets_.back();
  const auto [it, nouveau] = objet.places.try_emplace(objet.cle, objet.membres.size());
  if (!nouveau) return &(objet.membres[it->second].second = std::move(v));
  return &objet.membres.emplace_back(std::move(objet.cle), std::move(v)).second;
}


bool Constructeur::end_object() {
  auto& membres = pile_.back()->get_ref<Json::object_t&>();
  membres.reserve(objets_.back().membres.size());
  // The vector's own emplace_back: the map's emplace would search first.
  for (auto& [cle, valeur] : objets_.back().membres) membres.emplace_back(std::move(cle), std::move(valeur));
  objets_.pop_back();
  pile_.pop_back();
  return true;
}

}  // namespace


ObjetLu lit_objet_json(std::string_view texte) {
  // The library skips a byte-order mark and stops at a NUL byte; JSON
  // allows neither.
  if (texte.starts_with("\xEF\xBB\xBF") || texte.find('\0') != std::string_view::npos) return {};
  Constructeur constructeur;
  const bool ok = Json::sax_parse(texte.begin(), texte.end(), &constructeur, Json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
  if (constructeur.refuse_) return {ObjetLu::Issue::refuse, {}};
  if (!ok || !constructeur.racine.is_object()) return {};
  return {ObjetLu::Issue::objet, std::move(constructeur.racine)};
}

}  // namespace pimola
