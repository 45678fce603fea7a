// Counts the allocations a stretch of code makes. Calling these pulls the program's replacement
// of the allocation functions into the test program that uses them (and only into it).
#pragma once

namespace testsupport {

// Starts counting from zero every operator new of the program.
void StartCountingAllocations();
// Stops counting and returns how many allocations were made since the start.
long StopCountingAllocations();

}  // namespace testsupport
