// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Which calls of two traces are the same call of Apply: an alignment over
// each call's key (direction, module, property and, for an indexed property,
// the index its payload names), as a diff aligns lines, never by position.
// One call added to a command line is one inserted call, not every call after
// it shifted by one.
//
// The alignment is Myers' O((N+M)D) difference algorithm in its linear-space
// form (the middle snake, found from both ends): N and M are the two traces'
// lengths and D the calls that have no partner. Its memory is O(N+M) whatever
// D is, so a hostile golden file of a mebibyte of calls that share nothing
// with the run costs a few hundred kilobytes and well under a second, and the
// usual comparison, which differs in a few calls, is close to linear.
#ifndef OUTPORTS_AUDIO_REFHOST_CALL_ALIGNMENT_H
#define OUTPORTS_AUDIO_REFHOST_CALL_ALIGNMENT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "trace/property_trace.h"

namespace refhost {

// What identifies a call between two traces; its payload and status are what
// may differ.
struct CallKey {
    bool isWrite = false;
    uint32_t module = 0;
    uint32_t property = 0;
    bool indexed = false; // the catalogue's indexed property, at its own size
    uint32_t index = 0;

    bool operator==(const CallKey &other) const;
    bool operator<(const CallKey &other) const;
};

CallKey callKeyOf(const PropertyCall &call);

enum class Alignment {
    Matched,  // the same key on both sides; the payloads may differ
    Inserted, // only in actual
    Removed,  // only in expected
    Moved,    // removed from one place and inserted at another, same key and payload
};

constexpr size_t noCall = static_cast<size_t>(-1);

// One row of an alignment: the positions of the call in expected and in
// actual, noCall for the side that has none.
struct AlignedCall {
    Alignment alignment;
    size_t expected;
    size_t actual;
};

// Every call of both sides once, in the order of the two traces: matched calls
// in both traces' order, a removed call where expected had it, an inserted one
// and a moved one where actual has it. A removed and an inserted call with the
// same key and payload (addresses aside, as the JSON trace hides them) make
// one moved row, taken in order. Where two calls share a key (4176 is read
// twice), the same call is preferred as the partner: calls that are the same
// at either end are matched first, and a matched pair that differs next to a
// removed or inserted call that is the same as its partner is paired anew.
std::vector<AlignedCall> alignCalls(const std::vector<PropertyCall> &expected,
                                    const std::vector<PropertyCall> &actual);

// The shortest edit script between two sequences of numbers, as Matched,
// Removed and Inserted rows (no Moved): the part of alignCalls that knows
// nothing of calls, for its tests.
std::vector<AlignedCall> alignSequences(const std::vector<uint32_t> &expected,
                                        const std::vector<uint32_t> &actual);

} // namespace refhost

#endif
