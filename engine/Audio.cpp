// The process's audio engine: a silent recorder until the host installs a real back end.
#include "engine/Audio.h"

#include "engine/NullAudio.h"

namespace engine {
namespace {

NullAudio g_nullAudio;
Audio* g_audio = nullptr;

}  // namespace

Audio& GetAudio() {
  return g_audio ? *g_audio : g_nullAudio;
}

void SetAudio(Audio* audio) {
  g_audio = audio;
}

}  // namespace engine
