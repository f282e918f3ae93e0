// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --compare GOLDEN FILE...: recordings of hosts (recorder/) and --json traces
// compared with a golden trace, nothing applied: a fleet audit. Each file is
// read, compared and let go before the next, so that memory does not grow
// with the number of files; a file that differs is read again for its
// details, which come after one line per file.
#ifndef OUTPORTS_AUDIO_REFHOST_RECORDING_COMPARISON_H
#define OUTPORTS_AUDIO_REFHOST_RECORDING_COMPARISON_H

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "trace/golden_trace.h"

namespace refhost {

// One Apply of a file: a recording names each by its "apply" member
// ("PID-N"); a --json trace holds one, without a name.
struct RecordedApply {
    std::string name;
    std::optional<GoldenTrace> trace; // none when the file has no result line for it
    size_t calls = 0;                 // its call lines, --verify's reads among them
};

// Every Apply of the trace file at path, in the order of their first lines.
// Throws Refusal "PATH:LINE: reason" for a file that cannot be read or a line
// that is damaged.
std::vector<RecordedApply> loadRecording(const std::string &path);

// Compares each Apply of each file with the golden trace, paths[0], and
// prints the result: one line per file (text: only with several files), then
// the Applies that differ. Returns exitSuccess when every Apply of every file
// is the same, exitFailure when one differs or is incomplete, exitUsage when
// a file cannot be read (each such file is named on standard error, and the
// others are compared all the same). Throws Refusal when the golden file
// cannot be read.
int compareRecordings(std::ostream &out, const std::vector<std::string> &paths, bool json);

} // namespace refhost

#endif
