// Files written and read back by the tests.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pimola::essai {

// Writes the bytes, creating the file's folder; throws when it cannot.
void ecrit_fichier(const std::filesystem::path& chemin, std::string_view octets);

// The bytes of a file, as far as they can be read; empty when it cannot be opened.
std::string lit_fichier(const std::filesystem::path& chemin);

// The lines of a file; none when it does not exist.
std::vector<std::string> lignes(const std::filesystem::path& chemin);

// A shell script with the given body, made executable.
void ecrit_script(const std::filesystem::path& chemin, const std::string& corps);

// A script that appends its first argument to the journal, one line a start.
void ecrit_script_journal(const std::filesystem::path& chemin,
                          const std::filesystem::path& journal);

// The names of a folder's own entries; none when it cannot be listed.
std::set<std::string> noms(const std::filesystem::path& dossier);

// Everything under a folder, by path relative to it, without following
// links: a file's permission bits, modification time, size and a hash of its
// bytes, a link's target, a folder's bits, the kind of anything else. Two
// equal pictures mean nothing under the folder was added, removed, moved or
// rewritten.
std::map<std::string, std::string> arbre(const std::filesystem::path& dossier);

}  // namespace pimola::essai
