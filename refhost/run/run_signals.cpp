// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/run_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include <unistd.h>

#include "checks/check_progress.h"
#include "common/error_message.h"
#include "common/exit_status.h"
#include "engine/call_in_flight.h"
#include "run/call_evidence.h"

namespace refhost {
namespace {

// What a handled signal does to the run: a terminating one stops it (a
// second one ends it at once); a fatal one, which a crash raises, ends it
// after the evidence of the call that crashed.
enum class SignalKind { Terminating, Fatal };

struct HandledSignal {
    int number;
    const char *name;
    SignalKind kind;
};

constexpr HandledSignal handledSignals[] = {
    {SIGHUP, "SIGHUP", SignalKind::Terminating},   {SIGINT, "SIGINT", SignalKind::Terminating},
    {SIGTERM, "SIGTERM", SignalKind::Terminating}, {SIGSEGV, "SIGSEGV", SignalKind::Fatal},
    {SIGBUS, "SIGBUS", SignalKind::Fatal},         {SIGILL, "SIGILL", SignalKind::Fatal},
    {SIGFPE, "SIGFPE", SignalKind::Fatal},         {SIGABRT, "SIGABRT", SignalKind::Fatal},
};

// What SIGPIPE and SIGXFSZ did when the tool started, in the order
// ignoreOutputSignals takes them.
constexpr int outputSignals[] = {SIGPIPE, SIGXFSZ};
struct sigaction outputSignalsAtStart[std::size(outputSignals)];

std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free, "a handler may read only lock-free atomics");

// Where a fatal signal's handler runs: a stack that overflowed has no room
// left for it. Static, since a handler cannot allocate and the stack must
// outlive every call.
alignas(16) char alternateStack[64 * 1024];

// For --check-backend, ended before its restore: the totals of the rows
// reported so far.
void writeCheckTotals(const CheckProgress &progress) {
    if (progress.check == nullptr) {
        return;
    }
    SafeLine totals;
    totals << messagePrefix << "the checks so far: " << progress.totals[0] << " passed, "
           << progress.totals[1] << " failed, " << progress.totals[2] << " warnings, "
           << progress.totals[3] << " skipped; the board is not restored\n";
    totals.writeToStandardError();
}

// The second signal's line: what was in flight, and what is left undone.
void writeEndingNow(const char *name) {
    const CallInFlight call = callInFlight();
    const CheckProgress progress = checkProgress();
    SafeLine line;
    line << messagePrefix << name << " again";
    if (inBackend(call.phase)) {
        line << ", during ";
        putBackendActivity(line, call, progress);
        line << ", which the engine has not answered: the run ends now, without ";
        line << (call.phase == EnginePhase::closing ? "a complete close\n"
                                                    : "closing the engine or saving its state\n");
    } else if (call.phase == EnginePhase::closed) {
        line << ", after the engine was closed: the run ends now, before its report is "
                "complete\n";
    } else if (call.number == 0) {
        line << ", before any call: the run ends now, without closing the engine\n";
    } else {
        line << ", after ";
        putCall(line, call, progress);
        line << ": the run ends now, without closing the engine or saving its state\n";
    }
    line.writeToStandardError();
    writeCheckTotals(progress);
}

// The first signal's line: what the run does now.
void writeStopping(const char *name) {
    SafeLine line;
    line << messagePrefix << name;
    const EnginePhase now = callInFlight().phase;
    if (checkProgress().check != nullptr) {
        line << ": stopping once this check is done; the board is then restored";
    } else if (now == EnginePhase::closing) {
        line << ": stopping once the engine is closed";
    } else if (now == EnginePhase::closed) {
        line << ": stopping once the report is out";
    } else {
        line << ": stopping; no more calls go to the engine, which is then closed";
    }
    line << " (a second signal ends the run at once)\n";
    line.writeToStandardError();
}

// A crash's lines: where it happened, and for --check-backend how far the
// checks got.
void writeCrash(const char *name) {
    const CallInFlight call = callInFlight();
    const CheckProgress progress = checkProgress();
    SafeLine line;
    line << messagePrefix << name;
    if (inBackend(call.phase)) {
        line << " in the backend, during ";
        putBackendActivity(line, call, progress);
        line << ", which has not returned";
    } else if (call.number != 0) {
        line << " outside the backend's calls, after ";
        putCall(line, call, progress);
    } else {
        line << " outside the backend's calls, before the first";
    }
    line << (call.phase == EnginePhase::closing
                 ? ": the run ends now, and the close may not be complete\n"
                 : ": the run ends now, without closing the engine\n");
    line.writeToStandardError();
    writeCheckTotals(progress);
}

// A backend that calls exit() inside one of its calls would end the run with
// its own status, 0 among them, the engine not closed and nothing reported:
// the run names the call and ends as a failure.
extern "C" void onExitInsideBackend() {
    const CallInFlight call = callInFlight();
    if (!inBackend(call.phase)) {
        return;
    }
    const CheckProgress progress = checkProgress();
    SafeLine line;
    line << messagePrefix << "the backend called exit during ";
    putBackendActivity(line, call, progress);
    line << ": the run ends now, without closing the engine\n";
    line.writeToStandardError();
    writeCheckTotals(progress);
    _exit(exitFailure);
}

// Ends the process by signal number as its default action does, also from
// within its own handler, where it is blocked.
[[noreturn]] void raiseWithDefaultAction(int number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, number);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(number);
    _exit(128 + number); // not reached: the default action of each handled signal ends the run
}

extern "C" void onTerminatingSignal(int number) {
    const int savedErrno = errno;
    int none = 0;
    if (caught.compare_exchange_strong(none, number)) {
        writeStopping(signalName(number));
        errno = savedErrno;
        return;
    }
    writeEndingNow(signalName(number));
    raiseWithDefaultAction(number);
}

// A fault raised by an instruction comes back when the handler returns, so
// it never does: the signal is raised again at once with its default action.
extern "C" void onFatalSignal(int number) {
    writeCrash(signalName(number));
    raiseWithDefaultAction(number);
}

bool hasDefaultAction(int number) {
    struct sigaction before {};
    return sigaction(number, nullptr, &before) == 0 && (before.sa_flags & SA_SIGINFO) == 0 &&
           before.sa_handler == SIG_DFL;
}

} // namespace

void ignoreOutputSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(outputSignals); ++i) {
        sigaction(outputSignals[i], &action, &outputSignalsAtStart[i]);
    }
}

void restoreOutputSignals() {
    for (size_t i = 0; i < std::size(outputSignals); ++i) {
        sigaction(outputSignals[i], &outputSignalsAtStart[i], nullptr);
    }
}

void catchFatalSignals() {
    std::atexit(onExitInsideBackend);
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    if (sigaltstack(&stack, nullptr) != 0) {
        return; // without a stack of its own, a handler would fail where it matters most
    }
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    // A terminating signal waits until the crash's lines are out.
    sigemptyset(&action.sa_mask);
    for (const HandledSignal &handled : handledSignals) {
        sigaddset(&action.sa_mask, handled.number);
    }
    for (const HandledSignal &handled : handledSignals) {
        if (handled.kind == SignalKind::Fatal && hasDefaultAction(handled.number)) {
            sigaction(handled.number, &action, nullptr);
        }
    }
}

void catchTerminatingSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminatingSignal;
    action.sa_flags = SA_RESTART;
    // One handler at a time: a second signal that arrives during the first
    // one's handler waits for it, and finds the first one noted.
    sigemptyset(&action.sa_mask);
    for (const HandledSignal &handled : handledSignals) {
        if (handled.kind == SignalKind::Terminating) {
            sigaddset(&action.sa_mask, handled.number);
        }
    }
    for (const HandledSignal &handled : handledSignals) {
        if (handled.kind != SignalKind::Terminating) {
            continue;
        }
        struct sigaction before {};
        if (sigaction(handled.number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(handled.number, &action, nullptr);
    }
}

int caughtSignal() noexcept {
    return caught.load();
}

const char *caughtSignalName() noexcept {
    const int number = caught.load();
    return number != 0 ? signalName(number) : nullptr;
}

const char *signalName(int signal) noexcept {
    for (const HandledSignal &handled : handledSignals) {
        if (handled.number == signal) {
            return handled.name;
        }
    }
    return "a signal";
}

void endByCaughtSignal() {
    const int number = caught.load();
    if (number != 0) {
        raiseWithDefaultAction(number);
    }
}

} // namespace refhost
