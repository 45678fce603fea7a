// The generator's thread pool: how many threads its work is spread over, and running a list of
// tasks on them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace content {

// One unit of work; it returns false with a message in `error` when the description is wrong.
using Task = std::function<bool(std::string* error)>;

// The CPUs of the process's affinity mask (a `taskset` or a container's cpuset narrows it, while
// the machine's core count does not), at least 1 and at most 8: more threads than that only cost
// memory for the few dozen large tasks the pack has.
int DefaultJobCount();

// The thread count every pool of this run uses: DefaultJobCount() unless set (`--jobs`).
int JobCount();
void SetJobCount(int jobs);

// Runs the tasks on JobCount() threads in list order; the first error wins and stops the tasks
// not yet started. A value of the wrong type (which jsoncpp reports by throwing) is an error too.
bool RunTasks(const std::vector<Task>& tasks, std::string* error);

}  // namespace content
