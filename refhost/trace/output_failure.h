// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The trace's writes to standard output, checked as they happen: the first
// that fails gives the reason the run reports at its end.
#ifndef OUTPORTS_AUDIO_REFHOST_OUTPUT_FAILURE_H
#define OUTPORTS_AUDIO_REFHOST_OUTPUT_FAILURE_H

namespace refhost {

// Keeps the reason of standard output's first failed write, for closeOutput:
// with SIGPIPE and SIGXFSZ ignored, a reader that went away (EPIPE) or a
// file-size limit (EFBIG) fails the write that meets it, the run goes on to
// its end, and the reason is the one of that write, whatever the run did
// after it. Call it right after a flush of standard output, before anything
// else can change errno.
void noteOutputFailure() noexcept;

// The errno that noteOutputFailure kept, or 0 while standard output has not
// failed.
int keptOutputFailure() noexcept;

} // namespace refhost

#endif
