// Allocation counts of the frame thread, frame by frame, for the checks that a steady frame
// allocates nothing: a replacement of operator new reports each call here, and the frame code
// marks the frames that build or free scenes or load their content, whose allocations are
// expected.
#pragma once

namespace engine {

// Called by a replacement of operator new, on any thread; counts only on a thread that turned
// counting on.
void CountAllocation();
// Turns counting on or off for the calling thread (the frame thread).
void SetAllocationCounting(bool on);
// Allocations counted on the calling thread since counting was turned on.
long GetAllocationCount();

// The frame switched scenes, ran a loading step or a scene's Init, or loaded content files for
// the scene (a sheet or a motion file read when a hero awakens).
void MarkSceneWork();
// Whether a frame marked scene work since the last call; clears the mark.
bool TakeSceneWork();

}  // namespace engine
