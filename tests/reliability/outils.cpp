/*
 * Builds small pictures in memory and runs test cases in forked children. A case's boolean comes
 * back as the child's exit status, which the parent turns into an Issue, unless the deadline
 * passes first and the child is killed. PNG integers are written high byte first and GIF ones low
 * byte first, hence a helper for each. Giving files away and running a case as the unprivileged
 * account normally need root.
 */
#include "tests/reliability/outils.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <poll.h>
#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "common/glib_ptr.hpp"

namespace pimola::fiabilite {

namespace fs = std::filesystem;

void fabrique_fifo(const fs::path& chemin) {
  if (mkfifo(chemin.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed");
}


namespace {

std::string encode(int largeur, int hauteur, const char* format) {
  auto pixbuf = take_ref(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, largeur, hauteur));
  gdk_pixbuf_fill(pixbuf.get(), 0x3080c0ff);
  gchar* octets = nullptr;
  gsize taille = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &octets, &taille, format, nullptr, nullptr))
    throw std::runtime_error("cannot encode a picture");
  const GCharPtr libere(octets);
  return {octets, taille};
}


void ajoute_u16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}

void ajoute_u32(std::string& s, std::uint32_t v) {
  for (int decalage = 24; decalage >= 0; decalage -= 8) s += static_cast<char>((v >> decalage) & 0xff);
}


std::uint32_t crc32(std::string_view octets) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char o : octets) {
    crc ^= o;
    // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch. The four bytes "IEND" give 0xae426082.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}


// A PNG chunk: length, then type and data with their checksum.
void ajoute_morceau(std::string& png, std::string_view type_et_donnees) {
  // The length leaves out the four type bytes, which the argument must hold: "IEND" alone gives 0.
  ajoute_u32(png, static_cast<std::uint32_t>(type_et_donnees.size() - 4));
  png += type_et_donnees;
  ajoute_u32(png, crc32(type_et_donnees));
}

}  // namespace


std::string png_uni(int largeur, int hauteur) { return encode(largeur, hauteur, "png"); }
std::string jpeg_uni(int largeur, int hauteur) { return encode(largeur, hauteur, "jpeg"); }


// What precedes the first frame takes 19 bytes (6 + 4 + 3 + 6), and gif_commentaires_vides cuts
// there, so the two must change together.
std::string gif_images(int largeur, int hauteur, int nb_images) {
  std::string gif = "GIF89a";
  ajoute_u16(gif, static_cast<unsigned>(largeur));
  ajoute_u16(gif, static_cast<unsigned>(hauteur));
  gif += std::string("\x80\x00\x00", 3);                 // 2-colour global table
  gif += std::string("\xff\x00\x00\x00\x00\xff", 6);     // red, blue
  // The data bytes 44 01 hold 3-bit codes read from the low end: 4 (clear), 0 (red), 5 (end). With
  // 4c the middle code becomes 1, blue.
  for (int i = 0; i < nb_images; ++i) {
    gif += std::string("\x21\xf9\x04\x00\x01\x00\x00\x00", 8);  // 10 ms, no transparency
    gif += '\x2c';
    for (unsigned v : {0u, 0u, 1u, 1u}) ajoute_u16(gif, v);  // a 1 x 1 frame at 0, 0
    gif += '\x00';
    // LZW, minimum code size 2: clear, one index, end.
    gif += std::string(i == 0 ? "\x02\x02\x44\x01\x00" : "\x02\x02\x4c\x01\x00", 5);
  }
  return gif + ';';
}


// Gives 45 bytes: signature 8, IHDR 25 and an empty IEND 12, with no pixel data. The sizes are
// written unchecked, so a case can claim huge ones.
std::string entete_png(std::uint32_t largeur, std::uint32_t hauteur) {
  std::string donnees("IHDR", 4);
  ajoute_u32(donnees, largeur);
  ajoute_u32(donnees, hauteur);
  donnees += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  std::string png("\x89PNG\r\n\x1a\n", 8);
  ajoute_morceau(png, donnees);
  ajoute_morceau(png, "IEND");
  return png;
}


std::string nom_issue(Issue issue) {
  switch (issue) {
    case Issue::reussi: return "passed";
    case Issue::echoue: return "failed";
    case Issue::bloque: return "blocked";
    case Issue::crash: return "crashed";
  }
  return "?";
}


bool est_root() { return geteuid() == 0; }


void donne_a_nobody(const fs::path& chemin) {
  // lchown changes a link itself, and symlink_status does not follow it, so the target of a link
  // stays untouched.
  if (lchown(chemin.c_str(), UID_NOBODY, GID_NOGROUP) != 0) throw std::runtime_error("lchown failed");
  std::error_code ignoree;
  if (!fs::is_directory(fs::symlink_status(chemin, ignoree))) return;
  for (const auto& entree : fs::recursive_directory_iterator(chemin))
    if (lchown(entree.path().c_str(), UID_NOBODY, GID_NOGROUP) != 0)
      throw std::runtime_error("lchown failed");
}


namespace {

[[noreturn]] void fin_enfant(const std::function<bool()>& cas, bool sans_privileges) {
  // Groups go first: after setuid the process no longer has the right to change them.
  if (sans_privileges &&
      (setgroups(0, nullptr) != 0 || setgid(GID_NOGROUP) != 0 || setuid(UID_NOBODY) != 0))
    _exit(3);
  bool verdict = false;
  try {
    verdict = cas();
  } catch (...) {
    _exit(4);
  }
  _exit(verdict ? 0 : 1);
}


// Waits for the child's end until the deadline without polling: the child's
// process descriptor becomes readable when it ends. False when it is stuck.
bool attend_la_fin(pid_t pid, std::chrono::steady_clock::time_point limite, int& statut) {
  const int descripteur = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (descripteur < 0) return waitpid(pid, &statut, 0) == pid;  // a kernel without them
  pollfd attente{descripteur, POLLIN, 0};
  int pret = 0;
  do {
    // Worked out again on each turn, so that interrupting signals do not extend the deadline. The
    // floor of 0 matters because poll takes a negative timeout as endless.
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    pret = poll(&attente, 1, static_cast<int>(std::max<std::int64_t>(reste.count(), 0)));
  } while (pret < 0 && errno == EINTR);
  close(descripteur);
  return pret > 0 && waitpid(pid, &statut, 0) == pid;
}

}  // namespace


Issue dans_enfant(const std::function<bool()>& cas, bool sans_privileges, int delai_s) {
  // The child works on a copy of memory: what cas changes in captured variables is not seen by the
  // parent.
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) fin_enfant(cas, sans_privileges);
  // A watchdog, not a measure: the case either ends on its own or is stuck.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(delai_s);
  int statut = 0;
  if (!attend_la_fin(pid, limite, statut)) {
    kill(pid, SIGKILL);
    // Reaps the killed child, which would otherwise remain as a zombie.
    waitpid(pid, &statut, 0);
    return Issue::bloque;
  }
  // A case can exit with just 0 or 1 through its verdict. Death by a signal, 3 (account change
  // failed) and 4 (exception) all count as a crash.
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) > 1) return Issue::crash;
  return WEXITSTATUS(statut) == 0 ? Issue::reussi : Issue::echoue;
}

}  // namespace pimola::fiabilite
