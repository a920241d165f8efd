/*
 * Writes and reads the files tests work on, and turns a folder into values that can be compared.
 * The script writers go through the plain file writer, and the tree listing describes each entry
 * by lstat and by hashing what the plain reader returns. Writing throws on failure, while reading
 * gives back whatever could be had.
 */
#include "tests/outils/fichiers.hpp"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace pimola::essai {

namespace fs = std::filesystem;

namespace {

// The text as one shell word, whatever it holds.
std::string entre_apostrophes(const std::string& texte) {
  // An apostrophe cannot be escaped within single quotes, so each one closes the quote, adds an
  // escaped apostrophe and reopens it: a'b becomes 'a'\''b'.
  std::string cite = "'";
  for (char c : texte) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return cite + "'";
}

}  // namespace


void ecrit_fichier(const fs::path& chemin, std::string_view octets) {
  if (chemin.has_parent_path()) fs::create_directories(chemin.parent_path());
  std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
  sortie.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  if (!sortie.good()) throw std::runtime_error("cannot write " + chemin.string());
}


std::string lit_fichier(const fs::path& chemin) {
  // Copied through the stream buffer, a read error (a /proc file whose
  // process has just gone) ends the text instead of throwing.
  std::ifstream entree(chemin, std::ios::binary);
  std::ostringstream texte;
  if (entree) texte << entree.rdbuf();
  return texte.str();
}


std::vector<std::string> lignes(const fs::path& chemin) {
  std::vector<std::string> resultat;
  std::ifstream flux(chemin);
  for (std::string ligne; std::getline(flux, ligne);) resultat.push_back(ligne);
  return resultat;
}


void ecrit_script(const fs::path& chemin, const std::string& corps) {
  ecrit_fichier(chemin, "#!/bin/sh\n" + corps);
  fs::permissions(chemin, fs::perms(0755));
}


void ecrit_script_journal(const fs::path& chemin, const fs::path& journal) {
  // The journal's path is fixed when the script is written; $1 stays for the shell to expand at
  // each run.
  ecrit_script(chemin, "printf '%s\\n' \"$1\" >> " + entre_apostrophes(journal.string()) + "\n");
}

namespace {

std::string decrit(const fs::path& chemin) {
  struct stat e {};
  // lstat looks at a link itself, so one whose target is gone is still described.
  if (lstat(chemin.c_str(), &e) != 0) return "?";
  // The mask drops the file type bits; the rest is written in decimal, so mode 0755 reads 493.
  const std::string bits = std::to_string(e.st_mode & 07777);
  if (S_ISDIR(e.st_mode)) return "folder " + bits;
  if (S_ISLNK(e.st_mode)) return "link " + fs::read_symlink(chemin).string();
  if (!S_ISREG(e.st_mode)) return "other";
  const std::size_t empreinte = std::hash<std::string>{}(lit_fichier(chemin));
  return "file " + bits + " " + std::to_string(e.st_mtim.tv_sec) + "." + std::to_string(e.st_mtim.tv_nsec) +
         ", " + std::to_string(e.st_size) + " bytes hashed " + std::to_string(empreinte);
}

}  // namespace


std::set<std::string> noms(const fs::path& dossier) {
  std::set<std::string> resultat;
  std::error_code erreur;
  // A failure ends the listing without throwing, keeping the names gathered so far.
  for (fs::directory_iterator it(dossier, erreur); !erreur && it != fs::directory_iterator(); it.increment(erreur))
    resultat.insert(it->path().filename().string());
  return resultat;
}


std::map<std::string, std::string> arbre(const fs::path& dossier) {
  std::map<std::string, std::string> entrees;
  for (const auto& entree : fs::recursive_directory_iterator(dossier))
    entrees[entree.path().lexically_relative(dossier).string()] = decrit(entree.path());
  return entrees;
}

}  // namespace pimola::essai
