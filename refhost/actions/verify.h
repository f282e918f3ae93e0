// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --verify: after Apply, every property that Apply wrote and the engine took
// is read back, each index of an indexed one on its own, and compared with
// the last payload written to it.
#ifndef OUTPORTS_AUDIO_REFHOST_VERIFY_H
#define OUTPORTS_AUDIO_REFHOST_VERIFY_H

#include <vector>

#include "common/bytes.h"
#include "engine/fault_injection.h"
#include "outports_audio.h"
#include "trace/property_trace.h"

namespace refhost {

struct ReadBack {
    PropertyCall written;  // the last write to the value read
    Status status;         // of the read
    Bytes read;            // empty unless StatusOk from the engine
    bool injected = false; // --fail answered the read: nothing to compare
};

struct VerifyReport {
    std::vector<ReadBack> reads; // in the order of each value's first write
};

// What Apply wrote and the engine answered StatusOk to, last write of each
// value (trace/last_writes.h), in the order of first writes. Writes of
// properties the catalogue does not know, or of another size, are left out.
std::vector<PropertyCall> valuesWritten(const std::vector<PropertyCall> &applyCalls);

// Reads each value back through access, which should be the traced access,
// marked for verify reads beforehand; faults, the --fail layer behind it,
// tells which reads it answered itself.
VerifyReport verifyWrites(const OutportsAudioPropertyAccess &access,
                          const std::vector<PropertyCall> &applyCalls, const FailingAccess &faults);

// Each value that differs, decoded field by field with the difference of a
// number, each one the engine did not answer (or --fail answered), and a
// summary, as text lines or JSON Lines. Exit status 1 when a value differs;
// a read that is not answered is no failure, since not every engine answers
// reads of every property.
// compact: each text line broken to fit 80 columns, modules named short.
int printVerifyReport(const VerifyReport &report, bool json, bool compact = false);

} // namespace refhost

#endif
