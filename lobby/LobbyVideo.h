// What a rewarded video that the lobby started gives when the host reports its end: the bonus
// roll, the diamonds or gold, the notice, and the "watch a video" mission.
#pragma once

// The video was watched to the end; `roll` is 0..99 (the C library's generator). Returns the
// bonus given (1, 2 or 3), or 0 when no video was pending.
int RewardVideo(int roll);
// The video was skipped: nothing is given.
void SkipVideo();
// No video could be shown: the error notice.
void FailVideo();
