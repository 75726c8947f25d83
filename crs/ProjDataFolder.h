#pragma once
// Where PROJ finds its database. Empty means PROJ's own default (the system's
// proj-data on Linux). A program that ships proj.db beside itself names that
// folder once at start, before the first context is made, so that no path of
// the build machine and no variable the user must set is ever consulted.

#include <string>

void SetProjDataFolder(std::string folder);
std::string ProjDataFolder();
