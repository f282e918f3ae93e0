// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The run's signals, all in one place. From the start of the run, SIGPIPE and
// SIGXFSZ are ignored, so that a reader that goes away or a file-size limit
// becomes an error (EPIPE, EFBIG) where the write happens, never a silent
// death in the middle of Apply. While an engine takes calls, SIGINT, SIGTERM
// and SIGHUP are caught: the first one is noted, and the run stops sending,
// closes the engine, reports, and ends by that signal (endByCaughtSignal); a
// second one ends the run at once, after naming what was in flight.
//
// What a handler may touch is kept here, in lock-free atomics, and written
// with write(2) alone: the record of what is in flight (noteCallInFlight and
// the rest) is meant for every handler of the run, so that the handlers of
// fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT), run on an
// alternate stack, can join the table in run_signals.cpp and leave the same
// evidence of the call that crashed.
#ifndef OUTPORTS_AUDIO_REFHOST_RUN_SIGNALS_H
#define OUTPORTS_AUDIO_REFHOST_RUN_SIGNALS_H

#include <cstdint>

namespace refhost {

// Refuse: SIGPIPE and SIGXFSZ are ignored from here on. Call it first of all.
void ignoreOutputSignals();

// Apply: SIGINT, SIGTERM and SIGHUP are caught from here to the end of the
// run, with SA_RESTART, so that a call in flight in the engine is finished.
// A signal that was ignored when the tool started (nohup, a background job
// of a shell without job control) stays ignored. SIGQUIT is left alone: it
// is the user's way to end the run with a core. Safe to call more than once.
void catchTerminatingSignals();

// What the first signal's line says the run does now, and the second one's,
// for a run that stops otherwise than Apply ("stopping; no more calls go to
// the engine, which is then closed"). Both must live to the end of the run.
void setStoppingText(const char *stopping, const char *endingNow) noexcept;

// The first terminating signal caught, or 0.
int caughtSignal() noexcept;

// "SIGTERM" for a signal that the run handles, "a signal" for any other.
const char *signalName(int signal) noexcept;

// What the engine is doing, for a handler's message. The number counts the
// calls of the run from 1, as the trace does.
void noteCallInFlight(uint32_t number, bool isWrite, uint32_t module, uint32_t property) noexcept;
void noteCallAnswered() noexcept;
void noteEngineClosing() noexcept;
void noteEngineClosed() noexcept;

// Report: when a terminating signal was caught, its handler is reset to the
// default and the signal raised again, so that the parent sees the run end
// by it (WIFSIGNALED), as a shell needs to stop a script on Ctrl-C. Returns
// when none was caught. Call it last, once the output is closed.
void endByCaughtSignal();

} // namespace refhost

#endif
