/*
 * Defines the shared answer record; its pointer stays null until `texto` runs.
 */
#include "perso.h"

Perso perso{};
Perso* p = nullptr;
