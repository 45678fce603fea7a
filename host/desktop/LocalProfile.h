// The desktop player's local profile: a per-install account id and the player's name, kept in
// the user's config folder and handed to the game as its platform login.
#pragma once

#include <string>

namespace desktop {

struct LocalProfile {
  std::string id;    // "local-" and 16 random hex digits, made once per install
  std::string name;  // the user's login name, or "Player"
};

// $XDG_CONFIG_HOME/emberveil, else ~/.config/emberveil.
std::string DefaultConfigDir();
// Reads "<dir>/profile" (the id, then the name, one a line), or makes it (mode 0600) when there
// is none; *created says which. False with a message when it can neither be read nor made.
bool LoadOrCreateProfile(const std::string& dir, LocalProfile* profile, bool* created, std::string* error);

}  // namespace desktop
