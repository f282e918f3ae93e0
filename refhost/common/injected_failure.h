// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One --fail: the calls of a property that the fault layer answers itself,
// and the status it answers them with.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_INJECTED_FAILURE_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_INJECTED_FAILURE_H

#include <cstdint>

#include "outports_audio.h"

namespace refhost {

// Which calls of the property: its reads, its writes, or both.
enum class FailedCalls { Both, Get, Set };

struct InjectedFailure {
    uint32_t property;
    FailedCalls calls;
    Status status;
    // Only the calls of one channel, GPIO or selector of an indexed property.
    bool hasIndex = false;
    uint32_t index = 0;
};

// callIndex: the index that the call's payload names, null for a property
// with one value or a payload not of its catalogue size.
inline bool failureHits(const InjectedFailure &failure, uint32_t property, bool isWrite,
                        const uint32_t *callIndex) {
    return failure.property == property &&
           (failure.calls == FailedCalls::Both || (failure.calls == FailedCalls::Set) == isWrite) &&
           (!failure.hasIndex || (callIndex != nullptr && *callIndex == failure.index));
}

} // namespace refhost

#endif
