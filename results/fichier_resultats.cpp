#include "results/fichier_resultats.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "common/descripteur.hpp"

namespace pimola {

namespace {

// Opened without blocking (a FIFO or a device opened by mistake must not
// hold the game) and kept only if it is a regular file.
Descripteur ouvre_fichier_regulier(const std::filesystem::path& fichier, int drapeaux) {
  struct stat etat {};
  if (stat(fichier.c_str(), &etat) == 0 && !S_ISREG(etat.st_mode)) return Descripteur(-1);
  Descripteur d(open(fichier.c_str(), drapeaux | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
  if (d.get() < 0 || fstat(d.get(), &etat) != 0 || !S_ISREG(etat.st_mode)) return Descripteur(-1);
  return d;
}


// Whether the file's last byte is a line feed; true for an empty file.
bool finit_par_saut(int fd) {
  struct stat etat {};
  if (fstat(fd, &etat) != 0) return false;
  if (etat.st_size == 0) return true;
  char dernier = '\0';
  ssize_t n;
  do n = pread(fd, &dernier, 1, etat.st_size - 1);
  while (n < 0 && errno == EINTR);
  return n == 1 && dernier == '\n';
}


bool ecrit_en_entier(int fd, const std::string& ligne) {
  ssize_t n;
  do n = write(fd, ligne.data(), ligne.size());
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(ligne.size());
}


std::string lit_depuis(int fd, off_t debut, std::size_t taille) {
  std::string contenu(taille, '\0');
  std::size_t lu = 0;
  while (lu < taille) {
    const ssize_t n = pread(fd, contenu.data() + lu, taille - lu, debut + static_cast<off_t>(lu));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lu += static_cast<std::size_t>(n);
  }
  contenu.resize(lu);
  return contenu;
}


// The lines of the text that are records; when the text starts inside the
// file, its first piece is the end of a line cut by the reading and is left.
std::vector<SerieEnregistree> series_du_texte(std::string_view texte, bool coupe) {
  std::vector<SerieEnregistree> series;
  std::size_t debut = 0;
  if (coupe) {
    const std::size_t saut = texte.find('\n');
    debut = saut == std::string_view::npos ? texte.size() : saut + 1;
  }
  while (debut < texte.size()) {
    std::size_t fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    if (auto serie = lit_ligne(texte.substr(debut, fin - debut))) series.push_back(std::move(*serie));
    debut = fin + 1;
  }
  return series;
}

}  // namespace


bool ajoute_resultat(const std::filesystem::path& fichier, const SerieEnregistree& serie) {
  const std::string dossier = fichier.parent_path().string();
  if (!dossier.empty() && g_mkdir_with_parents(dossier.c_str(), 0755) != 0) return false;
  // Read and write: the last byte is read with pread, which append mode leaves alone.
  const Descripteur d = ouvre_fichier_regulier(fichier, O_RDWR | O_APPEND | O_CREAT);
  if (d.get() < 0) return false;
  std::string ligne = finit_par_saut(d.get()) ? "" : "\n";
  ligne += ligne_json(serie);
  ligne += '\n';
  return ecrit_en_entier(d.get(), ligne);
}


bool ajoute_resultat(const CheminsUtilisateur& chemins, const SerieEnregistree& serie) {
  return ajoute_resultat(chemins.resultats_file, serie);
}


std::vector<SerieEnregistree> lit_resultats(const std::filesystem::path& fichier) {
  const Descripteur d = ouvre_fichier_regulier(fichier, O_RDONLY);
  struct stat etat {};
  if (d.get() < 0 || fstat(d.get(), &etat) != 0) return {};
  const auto taille = static_cast<std::size_t>(std::max<off_t>(etat.st_size, 0));
  const std::size_t a_lire = std::min(taille, LECTURE_MAX_RESULTATS);
  const off_t debut = static_cast<off_t>(taille - a_lire);
  // Reading from one byte before the cut tells whether a line starts right at it.
  const off_t depuis = debut > 0 ? debut - 1 : 0;
  const std::string texte = lit_depuis(d.get(), depuis, a_lire + static_cast<std::size_t>(debut - depuis));
  return series_du_texte(texte, debut > 0);
}


std::vector<SerieEnregistree> lit_resultats(const CheminsUtilisateur& chemins) {
  return lit_resultats(chemins.resultats_file);
}

}  // namespace pimola
