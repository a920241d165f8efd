// The program's own resources compiled into it (pimola.gresource.xml): the
// widget templates, under /org/kavrel/Pimola/.
#pragma once

namespace pimola {

// Makes them available to the toolkit; once is enough, more does nothing.
void enregistre_ressources();

}  // namespace pimola
