// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --fail: a layer in front of whichever engine runs that makes chosen
// properties answer a chosen status, to rehearse the host's and the library's
// error paths without breaking a board.
#ifndef OUTPORTS_AUDIO_REFHOST_FAULT_INJECTION_H
#define OUTPORTS_AUDIO_REFHOST_FAULT_INJECTION_H

#include <cstdint>
#include <string>
#include <vector>

#include "common/injected_failure.h"
#include "outports_audio.h"

namespace refhost {

class FailingAccess {
  public:
    // A call that a failure hits, on any module, answers the failure's status
    // and does not reach next, whatever the status (an injected StatusOk sends
    // nothing and reads nothing); the last failure that hits a call wins.
    // Every other call goes to next unchanged.
    FailingAccess(const OutportsAudioPropertyAccess &next, std::vector<InjectedFailure> failures)
        : next_(next), failures_(std::move(failures)) {}

    // Its context is this object, so it must outlive the Apply call.
    OutportsAudioPropertyAccess access();

    // Whether the layer answered the last call itself, for the trace.
    bool lastCallInjected() const { return lastInjected_; }

  private:
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);
    const InjectedFailure *failureOf(uint32_t module, uint32_t property, const void *value,
                                     uint32_t size, bool isWrite) const;

    OutportsAudioPropertyAccess next_;
    std::vector<InjectedFailure> failures_;
    bool lastInjected_ = false;
};

// The failure as --fail takes it, with its status by name: "4193:3:set=StatusOk".
std::string failureText(const InjectedFailure &failure);

} // namespace refhost

#endif
