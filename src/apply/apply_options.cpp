// Apply: placeholder until the stages land.
#include "outports_audio.h"

extern "C" OUTPORTS_AUDIO_API Status OutportsAudioApplyOptions(const OutportsAudioPropertyAccess *,
                                                               OutportsAudioOptions *options) {
    if (options == nullptr) {
        return StatusBadParameter;
    }
    return StatusBadState;
}
