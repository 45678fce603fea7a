// Installs one function of a hook table over what is there, for tests that stand in for a single
// higher folder; null uninstalls it.
#pragma once

#include <type_traits>

#include "data/SaveHooks.h"

namespace testhooks {

template <typename Fn>
void SetSaveHook(Fn SaveHooks::*field, std::type_identity_t<Fn> fn) {
  SaveHooks hooks = GetSaveHooks();
  hooks.*field = fn;
  SetSaveHooks(hooks);
}

}  // namespace testhooks
