// What the window tests and the screenshot showcase share: a toolkit started
// once per process, a throw-away home folder with hand pictures, a recording
// sound script, and a real window built in it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/pimola-window-private.hpp"
#include "common/image_rgba.hpp"
#include "tests/outils/dossier_temporaire.hpp"
#include "tests/outils/fichiers.hpp"

namespace pimola::essai {

// The application of this process, registered (so started) once: the toolkit
// and the style sheet are then in place. A test identifier and no claim on
// the session bus's name, so that test processes can run side by side.
PimolaApp* application();

// The children of a widget, first to last.
std::vector<GtkWidget*> enfants(GtkWidget* parent);

// Writes a small opaque PNG of one colour.
void ecrit_png(const std::filesystem::path& chemin, Rgba couleur, int largeur = 40,
               int hauteur = 60);

// The four pictures of a full library: both sides, palm and back.
void ecrit_mains(const std::filesystem::path& dossier);

// Runs the main loop until the condition holds or the time is out.
bool itere_jusqu_a(const std::function<bool()>& condition, int delai_max_ms = 5000);

// Runs the main loop until the widget's next frame is painted, so that what
// was changed before is laid out and drawn; false when no frame comes.
bool attend_une_image(GtkWidget* widget);

// Runs what the main loop has ready, without waiting.
void itere_en_attente();

// The button of the current mode for a slot.
GtkButton* bouton(PimolaWindow* fenetre, Slot slot);

// The slot whose side is the target, or the other one.
Slot slot_de(PimolaWindow* fenetre, bool juste);

// Waits until a person's pointer could reach the button (shown, laid out,
// enabled); false when it does not come to that.
bool atteignable(GtkButton* bouton);

// Clicks a button the way a person does: the pointer goes to its middle, and
// only a shown, enabled button there takes the click; true when it was delivered.
bool active(GtkButton* bouton);

// Answers the exercise on show, rightly or wrongly.
bool repond(PimolaWindow* fenetre, bool juste);

// Answers through the window's "answer" action, as the arrow keys do,
// without the button's moment of pressed look: for tests that play many
// exercises. False when the action did not answer (menu open, no question).
bool repond_vite(PimolaWindow* fenetre, bool juste);

// Activates one of the window's actions ("win." left out), with a parameter
// or nothing; false when the window has no such action enabled.
bool active_action(PimolaWindow* fenetre, const char* action, GVariant* parametre = nullptr);

// Chooses the language through the window's "language" action.
void choisit_langue(PimolaWindow* fenetre, std::string_view code);

// Where the objects area holds a button.
std::pair<double, double> position_objet(PimolaWindow* fenetre, GtkButton* bouton);

// Runs the main loop until the exercise set up shows, its pictures back
// from their workers; false when the time is out.
bool attend_images(PimolaWindow* fenetre, int delai_max_ms = 5000);

// Runs the advance that an answer scheduled, now, and waits until the next
// exercise shows.
void avance_maintenant(PimolaWindow* fenetre);

// Answers every exercise of the series, the first `justes` of them rightly,
// until the end screen.
void joue_serie(PimolaWindow* fenetre, int justes);

// Builds the real window in `home`, with the given options, shows it and
// waits until it is on screen with its first exercise.
PimolaWindow* ouvre_fenetre(OptionsFenetre options);

void ferme_fenetre(PimolaWindow* fenetre);

}  // namespace pimola::essai
