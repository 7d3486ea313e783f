// The sound module's one exported function: its table of entry points.
#include "platform/soundmodule/parts.h"

namespace zv::soundmodule {
namespace {
constexpr SoundModuleApi kApi{
    SoundModuleApi::kVersion, int(sizeof(SoundModuleApi)),
    &PlayCardSound, &CardSoundState,
    &StartRecording, &PauseRecording, &ResumeRecording, &StopRecording,
    &StartPlayback, &PausePlayback, &StopPlayback, &PlaybackState,
};
}  // namespace
}  // namespace zv::soundmodule

extern "C" Q_DECL_EXPORT const zv::SoundModuleApi* zv_sound_module_api() { return &zv::soundmodule::kApi; }
