// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One --fail: the calls of a property that the fault layer answers itself,
// and the status it answers them with.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_INJECTED_FAILURE_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_INJECTED_FAILURE_H

#include <cstdint>
#include <string>

#include "outports_audio.h"

namespace refhost {

// Which calls of the property: its reads, its writes, or both.
enum class FailedCalls { Both, Get, Set };

// A call's direction as the trace, its JSON ("direction") and --fail name it:
// "get" or "set". A literal, since a signal handler writes it too.
constexpr const char *callName(bool isWrite) {
    return isWrite ? "set" : "get";
}

// "get", "set" or "both", as a report names the calls of a --fail.
constexpr const char *failedCallsName(FailedCalls calls) {
    return calls == FailedCalls::Both ? "both" : callName(calls == FailedCalls::Set);
}

// ":get" or ":set" after the property, as --fail and --refused take it; none
// for both.
inline std::string failedCallsSuffix(FailedCalls calls) {
    return calls == FailedCalls::Both ? "" : std::string(":") + failedCallsName(calls);
}

// Whether the calls of a --fail or a --refused include one of this direction.
constexpr bool callsMatch(FailedCalls calls, bool isWrite) {
    return calls == FailedCalls::Both || (calls == FailedCalls::Set) == isWrite;
}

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
    return failure.property == property && callsMatch(failure.calls, isWrite) &&
           (!failure.hasIndex || (callIndex != nullptr && *callIndex == failure.index));
}

} // namespace refhost

#endif
