// The ordered merge of the settings file into the record: the defaults first,
// then "voix" when the file has it, then the file's other members in file
// order; a repeated key keeps its first place and its last value.
// Inside the settings library only.
#pragma once

#include "settings/texte_json.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pimola {

// Takes each member as it is read, in constant time and touching memory only
// in order: a key of the defaults is found among their five entries, any
// other is appended. Repeated keys among the appended ones
// are found once at the end by sorting their hashes, so that no member costs
// a random probe into a table of megabytes (a file of 400,000 members would
// spend most of its reading time waiting on such probes).
class Fusion final : public json::Destinataire {
public:
  // `config` holds the defaults; `texte` is the file, looked at only for how
  // many members it can hold.
  Fusion(Config& config, std::string_view texte);

  void membre(std::string_view cle, Config&& valeur) override;

  // Folds repeated keys and moves "voix" right after the defaults. Called
  // once, after the whole file was read.
  void termine();

private:
  Config::object_t::value_type& entree(std::size_t k);
  void replie_les_doubles(std::vector<char>& retires);
  void replie_serie(std::size_t debut, std::size_t fin, std::vector<char>& retires);
  void reordonne(const std::vector<char>& retires);

  Config::object_t& objet_;
  std::size_t tete_;                       // the defaults, looked up directly
  std::optional<std::size_t> place_voix_;  // where the file's "voix" was put
  // One per appended member: the key's hash in the high half, its place in
  // the low half.
  std::vector<std::uint64_t> empreintes_;
};

}  // namespace pimola
