// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --fail: a layer in front of whichever engine runs that makes chosen
// properties answer a chosen status, to rehearse the host's and the library's
// error paths without breaking a board.
#ifndef OUTPORTS_AUDIO_REFHOST_FAULT_INJECTION_H
#define OUTPORTS_AUDIO_REFHOST_FAULT_INJECTION_H

#include <cstdint>
#include <map>

#include "outports_audio.h"

namespace refhost {

class FailingAccess {
  public:
    // Every call of a property in failures, on any module, answers its status
    // and does not reach next; every other call goes to next unchanged.
    FailingAccess(const OutportsAudioPropertyAccess &next, std::map<uint32_t, Status> failures)
        : next_(next), failures_(std::move(failures)) {}

    // Its context is this object, so it must outlive the Apply call.
    OutportsAudioPropertyAccess access();

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);
    bool fails(uint32_t property, Status *status) const;

    OutportsAudioPropertyAccess next_;
    std::map<uint32_t, Status> failures_;
};

} // namespace refhost

#endif
