// The program's own resources (window templates), compiled into it and
// registered once before the first window is built.
#pragma once

void pimola_enregistre_ressources();
