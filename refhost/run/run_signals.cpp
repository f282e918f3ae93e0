// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/run_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <initializer_list>

#include <unistd.h>

namespace refhost {
namespace {

// What a handled signal does to the run. The fatal signals join as a kind of
// their own: caught on an alternate stack (SA_ONSTACK) with SA_RESETHAND,
// their handler writes the same record of what was in flight, then raises
// the signal again.
enum class SignalKind { Terminating };

struct HandledSignal {
    int number;
    const char *name;
    SignalKind kind;
};

constexpr HandledSignal handledSignals[] = {
    {SIGHUP, "SIGHUP", SignalKind::Terminating},
    {SIGINT, "SIGINT", SignalKind::Terminating},
    {SIGTERM, "SIGTERM", SignalKind::Terminating},
};

// Where the engine is, as the handlers read it.
enum Phase : uint32_t { betweenCalls, inCall, closing, closed };

std::atomic<int> caught{0};
std::atomic<uint32_t> phase{betweenCalls};
std::atomic<uint32_t> callNumber{0}; // the call in flight, or the last one made
std::atomic<bool> callIsWrite{false};
std::atomic<const char *> stoppingText{nullptr};
std::atomic<const char *> endingNowText{nullptr};
std::atomic<uint32_t> callModule{0};
std::atomic<uint32_t> callProperty{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free &&
                  std::atomic<const char *>::is_always_lock_free,
              "a handler may read only lock-free atomics");

// One line of a handler's message, made without allocating and written with
// write(2), the output that a handler may use. A line too long is cut.
class SafeLine {
  public:
    SafeLine &operator<<(const char *text) {
        while (*text != '\0' && length_ < sizeof text_) {
            text_[length_++] = *text++;
        }
        return *this;
    }
    SafeLine &operator<<(uint32_t number) {
        char digits[10];
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0 && length_ < sizeof text_) {
            text_[length_++] = digits[--count];
        }
        return *this;
    }
    void writeToStandardError() const {
        size_t done = 0;
        while (done < length_) {
            const ssize_t written = write(STDERR_FILENO, text_ + done, length_ - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return; // nowhere to tell it; the signal still ends the run
            }
            done += static_cast<size_t>(written);
        }
    }

  private:
    char text_[320];
    size_t length_ = 0;
};

// " call 8 (set 4193 on module 27)": the call in flight, or the last one made.
void describeCall(SafeLine &line) {
    line << " call " << callNumber.load() << " (" << (callIsWrite.load() ? "set " : "get ")
         << callProperty.load() << " on module " << callModule.load() << ")";
}

// The second signal's line: what was in flight, and what is left undone.
void writeEndingNow(const char *name) {
    SafeLine line;
    line << "outports-audio: " << name << " again";
    const uint32_t now = phase.load();
    if (const char *text = endingNowText.load()) {
        line << ": " << text << "\n";
    } else if (now == inCall) {
        line << ", during";
        describeCall(line);
        line << ", which the engine has not answered: the run ends now, without closing the "
                "engine or saving its state\n";
    } else if (now == closing) {
        line << ", while the engine closes: the run ends now, and the close may not be complete\n";
    } else if (now == closed) {
        line << ", after the engine was closed: the run ends now, before its report is "
                "complete\n";
    } else if (callNumber.load() == 0) {
        line << ", before any call: the run ends now, without closing the engine\n";
    } else {
        line << ", after";
        describeCall(line);
        line << ": the run ends now, without closing the engine or saving its state\n";
    }
    line.writeToStandardError();
}

// The first signal's line: what the run does now.
void writeStopping(const char *name) {
    SafeLine line;
    line << "outports-audio: " << name;
    const uint32_t now = phase.load();
    if (now == closing) {
        line << ": stopping once the engine is closed";
    } else if (now == closed) {
        line << ": stopping once the report is out";
    } else if (const char *text = stoppingText.load()) {
        line << ": " << text;
    } else {
        line << ": stopping; no more calls go to the engine, which is then closed";
    }
    line << " (a second signal ends the run at once)\n";
    line.writeToStandardError();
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

} // namespace

void ignoreOutputSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGPIPE, SIGXFSZ}) {
        sigaction(number, &action, nullptr);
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
        sigaddset(&action.sa_mask, handled.number);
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

void setStoppingText(const char *stopping, const char *endingNow) noexcept {
    stoppingText.store(stopping);
    endingNowText.store(endingNow);
}

int caughtSignal() noexcept {
    return caught.load();
}

const char *signalName(int signal) noexcept {
    for (const HandledSignal &handled : handledSignals) {
        if (handled.number == signal) {
            return handled.name;
        }
    }
    return "a signal";
}

void noteCallInFlight(uint32_t number, bool isWrite, uint32_t module, uint32_t property) noexcept {
    callNumber.store(number);
    callIsWrite.store(isWrite);
    callModule.store(module);
    callProperty.store(property);
    phase.store(inCall);
}

void noteCallAnswered() noexcept {
    phase.store(betweenCalls);
}

void noteEngineClosing() noexcept {
    phase.store(closing);
}

void noteEngineClosed() noexcept {
    phase.store(closed);
}

void endByCaughtSignal() {
    const int number = caught.load();
    if (number != 0) {
        raiseWithDefaultAction(number);
    }
}

} // namespace refhost
