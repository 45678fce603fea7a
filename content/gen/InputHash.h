// The fingerprint of everything a pack is made from: when it matches the one the pack was
// finished with, generating again would give the same bytes, so the run can stop at once.
#pragma once

#include <string>

namespace content {

// A hex digest of every file under `descriptionDir` (its relative path and bytes, in path order),
// the generator's own program, and the name, size and time of each font file in `fontDir`.
// Returns false with a message when a file cannot be read.
bool HashInputs(const std::string& descriptionDir, const std::string& fontDir, std::string* hex,
                std::string* error);

}  // namespace content
