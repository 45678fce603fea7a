// The one summary line a headless run prints at its end ("frames=N scene=S ..."): each
// subsystem adds the fields it owns.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Fields print in the order they were added; adding a name again replaces its value function.
void AddSummaryField(const std::string& name, std::function<std::string()> value);
std::string FormatSummary();
void ClearSummaryFields();

}  // namespace engine
