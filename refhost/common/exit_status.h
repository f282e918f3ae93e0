// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The exit statuses of outports-audio, one meaning each. When several apply to
// one run, the highest is given: a state file out of step with the engine
// matters more than a failed Apply, which the file records anyway.
#ifndef OUTPORTS_AUDIO_REFHOST_EXIT_STATUS_H
#define OUTPORTS_AUDIO_REFHOST_EXIT_STATUS_H

namespace refhost {

constexpr int exitSuccess = 0;
// Apply failed, --verify, --get or --set found what it did not expect, the trace
// could not be recorded, or standard output (or a standard error that was
// open at start) could not be written.
constexpr int exitFailure = 1;
// The command line, a host option's value or the state file was refused
// before anything reached the engine.
constexpr int exitUsage = 2;
// The engine was configured, but its state could not be saved afterwards.
constexpr int exitNotSaved = 3;
// --record: the command could not be run, or was not found (as env(1) says).
constexpr int exitCannotRun = 126;
constexpr int exitCommandNotFound = 127;

// What each status tells the caller, as --help and the man page say it. The
// meaning is plain text: the man page's generator marks "--option" as an
// option and "name()" as a function.
struct ExitStatusMeaning {
    int status;
    const char *summary; // a few words, for --help
    const char *meaning; // the whole story, for the man page
};

constexpr ExitStatusMeaning exitStatusMeanings[] = {
    {exitSuccess, "applied",
     "Applied, or help, speakers, version, property list, state or what the engine answered "
     "printed; with --expect, the calls and the result matched; with --compare, every Apply of "
     "every file matched."},
    {exitFailure,
     "apply, --get, --set, --verify, --expect, --compare or --check-backend failed, or output "
     "not written",
     "Apply failed; with --expect, the calls or the result differed; with --compare, an Apply "
     "of a file differed or had no result line; with --verify, a value read back differed; a "
     "read of --get or a write of --set was not answered with StatusOk; --check-backend found "
     "a failure; the trace could not be recorded (out of memory, say), so no result is reported; "
     "a backend called exit() inside one of its calls; or standard output, or a standard "
     "error that was open at start, could not be written."},
    {exitUsage, "usage error (nothing applied)",
     "Usage error: a bad command line, a bad host option value, a value that is no number, a "
     "partly given group, an option file, golden file, file to compare, backend or recorder that "
     "cannot be used, or a state "
     "file that is damaged, cannot be written, is too large or stays locked; nothing was "
     "applied."},
    {exitNotSaved, "applied but the state not saved",
     "The engine was configured (Apply may also have failed) but the state file could not be "
     "saved afterwards, or a backend's close() failed."},
    {exitCannotRun, "--record: the command could not be run",
     "With --record, the command was found but could not be executed; otherwise --record "
     "exits with the command's own status."},
    {exitCommandNotFound, "--record: the command was not found",
     "With --record, the command was not found."},
};

} // namespace refhost

#endif
