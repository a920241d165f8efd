/*
 * Shows one row per voice instruction, with buttons to record, play and delete its file. Clicks
 * find their row through an index stored on the button, and at most one recorder exists at a time;
 * its presence is what makes the window busy. When a recording starts or ends or a file is
 * deleted, actualise() works out the buttons anew from the recorder and the files, so no button
 * state is kept elsewhere. The language and options must be set before construit() makes the rows.
 */
#include "app/pimola-record-window.hpp"

#include <array>
#include <memory>

#include "common/protege.hpp"
#include "recording/enregistreur.hpp"
#include "recording/voix_enseignant.hpp"
#include "sound/son.hpp"
#include "app/ressources.hpp"
#include "texts/texts.hpp"
#include "voice/voix.hpp"


using namespace pimola;

namespace {

// `cle` borrows its text from CLES_VOIX, and the pointers stay null until ajoute_ligne() has run.
struct LigneConsigne {
  std::string_view cle;
  std::filesystem::path fichier;
  AdwActionRow* rangee = nullptr;    // borrowed: the list owns the rows
  GtkButton* enregistrer = nullptr;
  GtkButton* ecouter = nullptr;
  GtkButton* supprimer = nullptr;
};

}  // namespace

namespace pimola {

// Kept apart from the widget's struct because GObject hands out zeroed memory and runs no C++
// constructor: members such as strings need the explicit new and delete of init and finalize.
struct EtatFenetreEnregistrement {
  std::string lang;
  OptionsFenetreEnregistrement options;
  std::array<LigneConsigne, CLES_VOIX.size()> lignes;
  std::unique_ptr<Enregistreur> enregistreur;  // the recording under way, if any
  // Means something only while `enregistreur` is set.
  std::size_t ligne_en_cours = 0;
};

}  // namespace pimola


struct _PimolaRecordWindow {
  AdwWindow parent_instance;

  // Template widgets
  GtkLabel* aide;
  GtkListBox* liste;
  GtkLabel* message;

  // Owned
  EtatFenetreEnregistrement* etat;

  std::string t(std::string_view cle) const { return texte(etat->lang, cle); }
  void construit(const CheminsUtilisateur& chemins);
  void ajoute_ligne(LigneConsigne& ligne);
  void actualise();
  void clique_enregistrer(std::size_t i);
  void fin_enregistrement(const ResultatEnregistrement& resultat);
  void montre_erreur(ErreurEnregistrement erreur);
};

G_DEFINE_FINAL_TYPE(PimolaRecordWindow, pimola_record_window, ADW_TYPE_WINDOW)


namespace {

GtkButton* bouton(const std::string& texte_bouton, const std::string& nom) {
  GtkWidget* b = gtk_button_new_with_label(texte_bouton.c_str());
  gtk_widget_set_name(b, nom.c_str());
  gtk_widget_set_valign(b, GTK_ALIGN_CENTER);
  return GTK_BUTTON(b);
}


// The row a button belongs to is kept on the button itself.
std::size_t ligne_de(GtkButton* b) {
  // Row 0 is stored as a null pointer and reads back as 0.
  return GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(b), "pimola-ligne"));
}


void on_enregistrer(GtkButton* b, PimolaRecordWindow* self) noexcept {
  protege("on_enregistrer", [&] { self->clique_enregistrer(ligne_de(b)); });
}


void on_ecouter(GtkButton* b, PimolaRecordWindow* self) noexcept {
  protege("on_ecouter", [&] {
    const auto& script = self->etat->options.son_script;
    // Heard through the program's one voice: it stops the instruction still
    // being said, and the next one stops it.
    voix_consignes().parole().dit(self->etat->lignes[ligne_de(b)].fichier, script.empty() ? SON_SCRIPT : script);
  });
}


void on_supprimer(GtkButton* b, PimolaRecordWindow* self) noexcept {
  protege("on_supprimer", [&] {
    supprime_enregistrement(self->etat->lignes[ligne_de(b)].fichier);
    // The buttons follow what the file check now finds, whether or not the deletion worked.
    self->actualise();
  });
}


void connecte(GtkButton* b, std::size_t i, GCallback rappel, PimolaRecordWindow* self) {
  g_object_set_data(G_OBJECT(b), "pimola-ligne", GSIZE_TO_POINTER(i));
  // Tied to the window's lifetime: the handler is disconnected when `self` goes, so it is never
  // called with a dead window.
  g_signal_connect_object(b, "clicked", rappel, self, GConnectFlags{});
}

}  // namespace


void _PimolaRecordWindow::construit(const CheminsUtilisateur& chemins) {
  const auto enseignant = dossiers_voix(chemins).enseignant;
  gtk_window_set_title(GTK_WINDOW(this), t("enregistrer_titre").c_str());
  gtk_label_set_text(aide, t("enregistrer_aide").c_str());
  for (std::size_t i = 0; i < CLES_VOIX.size(); ++i) {
    auto& ligne = etat->lignes[i];
    ligne.cle = CLES_VOIX[i];
    // value() throws if there is no path for this language and key; the language was checked in
    // pimola_record_window_new.
    ligne.fichier = fichier_enregistrement(enseignant, etat->lang, ligne.cle).value();
    ajoute_ligne(ligne);
    connecte(ligne.enregistrer, i, G_CALLBACK(on_enregistrer), this);
    connecte(ligne.ecouter, i, G_CALLBACK(on_ecouter), this);
    connecte(ligne.supprimer, i, G_CALLBACK(on_supprimer), this);
  }
  actualise();
}


void _PimolaRecordWindow::ajoute_ligne(LigneConsigne& ligne) {
  const std::string cle(ligne.cle);
  GtkWidget* rangee = adw_action_row_new();
  ligne.rangee = ADW_ACTION_ROW(rangee);
  // Texts and paths as they are: a "&" in a folder name is no markup.
  adw_preferences_row_set_use_markup(ADW_PREFERENCES_ROW(rangee), FALSE);
  adw_preferences_row_set_title(ADW_PREFERENCES_ROW(rangee), t(cle).c_str());
  // The widget name joins the action and the key, so that buttons with the same label can be told
  // apart.
  ligne.enregistrer = bouton(t("enregistrer"), "enregistrer:" + cle);
  ligne.ecouter = bouton(t("ecouter"), "ecouter:" + cle);
  ligne.supprimer = bouton(t("supprimer"), "supprimer:" + cle);
  for (GtkButton* b : {ligne.enregistrer, ligne.ecouter, ligne.supprimer}) {
    adw_action_row_add_suffix(ADW_ACTION_ROW(rangee), GTK_WIDGET(b));
  }
  gtk_list_box_append(liste, rangee);
}


// Play and Delete only for a recording of ours that is there; while one
// instruction records, its button stops it and every other button waits. A
// file the teacher put under the same name by hand is shown by its path and
// never replaced nor deleted from here.
void _PimolaRecordWindow::actualise() {
  const bool occupe = etat->enregistreur != nullptr;
  for (std::size_t i = 0; i < etat->lignes.size(); ++i) {
    const auto& ligne = etat->lignes[i];
    const bool celle_ci = occupe && etat->ligne_en_cours == i;
    // While recording, no file is looked at: `presente` and `etrangere` are false for every row,
    // which turns off Play and Delete and empties the subtitles.
    const bool presente = !occupe && enregistrement_present(ligne.fichier);
    const bool etrangere = !occupe && !presente && chemin_occupe(ligne.fichier);
    adw_action_row_set_subtitle(ligne.rangee, etrangere ? ligne.fichier.c_str() : "");
    gtk_button_set_label(ligne.enregistrer, t(celle_ci ? "arreter" : "enregistrer").c_str());
    // With row 2 recording, only row 2 passes, by the second test; when idle, all pass but those
    // whose path is taken by a foreign file.
    gtk_widget_set_sensitive(GTK_WIDGET(ligne.enregistrer), (!occupe && !etrangere) || celle_ci);
    gtk_widget_set_sensitive(GTK_WIDGET(ligne.ecouter), presente);
    gtk_widget_set_sensitive(GTK_WIDGET(ligne.supprimer), presente);
  }
}


void _PimolaRecordWindow::clique_enregistrer(std::size_t i) {
  if (etat->enregistreur) {
    // A click on the row being recorded asks for the end; the outcome arrives in
    // fin_enregistrement(), which clears the recorder. A click from another row is ignored, so a
    // running recorder is never replaced.
    if (etat->ligne_en_cours == i) etat->enregistreur->arrete();
    return;
  }
  gtk_widget_set_visible(GTK_WIDGET(message), FALSE);
  etat->ligne_en_cours = i;
  // The callback holds a bare `this`: the recorder must not outlive the window, which is why
  // dispose drops it.
  etat->enregistreur = std::make_unique<Enregistreur>(
      etat->lignes[i].fichier, OptionsEnregistrement{etat->options.source, ENREGISTREMENT_MAX_MS},
      [this](const ResultatEnregistrement& r) { fin_enregistrement(r); });
  actualise();
}


// Called by the recorder as its last act: it may be destroyed here.
void _PimolaRecordWindow::fin_enregistrement(const ResultatEnregistrement& resultat) {
  etat->enregistreur.reset();
  if (resultat.erreur != ErreurEnregistrement::aucune) {
    g_message("pimola: recording not kept: %s", resultat.detail.c_str());
    montre_erreur(resultat.erreur);
  }
  // Runs after success and failure alike, now that the recorder is gone: the buttons come back,
  // and a recording just kept can be played.
  actualise();
}


void _PimolaRecordWindow::montre_erreur(ErreurEnregistrement erreur) {
  // Causes other than silence or the source share the message about writing.
  const char* cle = erreur == ErreurEnregistrement::silence  ? "enregistrer_erreur_silence"
                    : erreur == ErreurEnregistrement::source ? "enregistrer_erreur_micro"
                                                             : "enregistrer_erreur_ecriture";
  gtk_label_set_text(message, t(cle).c_str());
  gtk_widget_set_visible(GTK_WIDGET(message), TRUE);
}


static void pimola_record_window_dispose(GObject* objet) {
  // Closing the window mid-recording drops the recording: nothing is written.
  auto* self = PIMOLA_RECORD_WINDOW(objet);
  // Dispose may run more than once and resetting an empty pointer does nothing; the rest of the
  // state stays until finalize.
  if (self->etat) self->etat->enregistreur.reset();
  G_OBJECT_CLASS(pimola_record_window_parent_class)->dispose(objet);
}


static void pimola_record_window_finalize(GObject* objet) {
  delete std::exchange(PIMOLA_RECORD_WINDOW(objet)->etat, nullptr);
  G_OBJECT_CLASS(pimola_record_window_parent_class)->finalize(objet);
}


static void pimola_record_window_class_init(PimolaRecordWindowClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = pimola_record_window_dispose;
  G_OBJECT_CLASS(klass)->finalize = pimola_record_window_finalize;
  auto* widget_class = GTK_WIDGET_CLASS(klass);
  pimola::enregistre_ressources();
  gtk_widget_class_set_template_from_resource(widget_class, "/org/kavrel/Pimola/ui/pimola-record-window.ui");
  gtk_widget_class_bind_template_child(widget_class, PimolaRecordWindow, aide);
  gtk_widget_class_bind_template_child(widget_class, PimolaRecordWindow, liste);
  gtk_widget_class_bind_template_child(widget_class, PimolaRecordWindow, message);
  gtk_widget_class_add_binding_action(widget_class, GDK_KEY_Escape, GdkModifierType(0), "window.close", nullptr);
}


static void pimola_record_window_init(PimolaRecordWindow* self) {
  gtk_widget_init_template(GTK_WIDGET(self));
  self->etat = new EtatFenetreEnregistrement();
}


GtkWindow* pimola_record_window_new(GtkWindow* parent, const CheminsUtilisateur& chemins, std::string lang,
                                    OptionsFenetreEnregistrement options) {
  auto* self = PIMOLA_RECORD_WINDOW(g_object_new(PIMOLA_TYPE_RECORD_WINDOW, nullptr));
  // A code that est_code_langue() refuses falls back to "fr", since the texts and the file paths
  // are looked up with it.
  self->etat->lang = est_code_langue(lang) ? std::move(lang) : std::string("fr");
  self->etat->options = std::move(options);
  self->construit(chemins);
  if (parent) gtk_window_set_transient_for(GTK_WINDOW(self), parent);
  gtk_window_present(GTK_WINDOW(self));
  // Borrowed by the caller: GTK holds the reference to a toplevel window until it is destroyed.
  return GTK_WINDOW(self);
}
