// The scrambling key the client and the HTTP service share: 46 printable characters kept in a
// file of the user's config folder that only the user can read (made on first use). The key is
// never logged and never part of the source tree.
#pragma once

#include <string>

inline constexpr size_t kServiceKeyLength = 46;

// $XDG_CONFIG_HOME/emberveil/service.key, else ~/.config/emberveil/service.key.
std::string DefaultServiceKeyPath();
// Reads the key at `path`, or makes a new random one there (mode 0600, folder made as needed).
// False with a message (that never holds the key) when the file cannot be read or made, is open
// to other users, or does not hold a key.
bool LoadOrCreateServiceKey(const std::string& path, std::string* key, std::string* error);
