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
// A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) is caught on an
// alternate stack, so that a stack overflow is caught too: its handler names
// the call in flight (engine/call_in_flight.h), and for --check-backend the
// check and the totals so far, then the signal is raised again with its
// default action, so that the run ends by it (and leaves a core where the
// system keeps them). Every handler writes with write(2) alone and reads
// only lock-free atomics.
#ifndef OUTPORTS_AUDIO_REFHOST_RUN_SIGNALS_H
#define OUTPORTS_AUDIO_REFHOST_RUN_SIGNALS_H

namespace refhost {

// Refuse: SIGPIPE and SIGXFSZ are ignored from here on. Call it first of all.
void ignoreOutputSignals();
// What they did before it, for a program that the tool becomes (--record):
// an ignored signal stays ignored across exec, and the host must meet
// SIGPIPE as its caller left it.
void restoreOutputSignals();

// Refuse, before any backend is loaded: the fatal signals are caught from
// here on. A signal whose handler is not the default already (a sanitizer's,
// a preloaded library's) is left to it. The tool never sets these handlers
// again, so a backend that installs its own, when it is loaded or opened,
// replaces this one and wins.
// It also names the call of a backend that calls exit() inside it, and ends
// the run with exit status 1, not the backend's.
void catchFatalSignals();

// Apply: SIGINT, SIGTERM and SIGHUP are caught from here to the end of the
// run, with SA_RESTART, so that a call in flight in the engine is finished.
// A signal that was ignored when the tool started (nohup, a background job
// of a shell without job control) stays ignored. SIGQUIT is left alone: it
// is the user's way to end the run with a core. Safe to call more than once.
void catchTerminatingSignals();

// The first terminating signal caught, or 0.
int caughtSignal() noexcept;

// The name of the first terminating signal caught ("SIGTERM"), or null.
const char *caughtSignalName() noexcept;

// "SIGTERM" for a signal that the run handles, "a signal" for any other.
const char *signalName(int signal) noexcept;

// Report: when a terminating signal was caught, its handler is reset to the
// default and the signal raised again, so that the parent sees the run end
// by it (WIFSIGNALED), as a shell needs to stop a script on Ctrl-C. Returns
// when none was caught. Call it last, once the output is closed.
void endByCaughtSignal();

} // namespace refhost

#endif
