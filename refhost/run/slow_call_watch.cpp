// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/slow_call_watch.h"

#include <csignal>
#include <system_error>

#include <pthread.h>

#include "common/error_message.h"
#include "engine/call_in_flight.h"
#include "run/call_evidence.h"
#include "run/slow_call_limit.h"

namespace refhost {
namespace {

// "1 s", or "50 ms" for a limit of less than a whole second.
void putLimit(SafeLine &line, std::chrono::milliseconds limit) {
    const auto count = static_cast<uint32_t>(limit.count());
    if (count % 1000 == 0) {
        line << count / 1000 << " s";
    } else {
        line << count << " ms";
    }
}

void writeSlowCall(const CallInFlight &call, std::chrono::milliseconds limit) {
    SafeLine line;
    line << messagePrefix;
    putBackendActivity(line, call, checkProgress());
    line << " has not returned after ";
    putLimit(line, limit);
    line << "\n";
    line.writeToStandardError();
}

// The thread starts with every signal blocked: it inherits the mask of the
// thread that makes it, which gets its own back at once.
template <typename Start> std::thread threadWithSignalsBlocked(Start start) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread thread;
    try {
        thread = std::thread(start);
    } catch (const std::system_error &) {
        // no thread: the run goes on unwatched
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
}

} // namespace

SlowCallWatch::SlowCallWatch()
    : limit_(slowCallLimit()), thread_(threadWithSignalsBlocked([this] { watch(); })) {}

SlowCallWatch::~SlowCallWatch() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_one();
    if (!thread_.joinable()) {
        return;
    }
    // Under qemu-i386 a join can fail (EDEADLK, as if the thread joined
    // itself): the watch then ends with the process, rather than the run
    // ending in std::terminate before its report.
    try {
        thread_.join();
    } catch (const std::system_error &) {
        thread_.detach();
    }
}

// Looks a few times per limit, so that a call is named soon after the limit.
void SlowCallWatch::watch() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::max(limit_ / 8, std::chrono::milliseconds(1));
    uint32_t watched = 0;  // the sequence of the open, call or close being timed
    uint32_t reported = 0; // the last one named
    Clock::time_point since = Clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_.wait_for(lock, period, [this] { return stopping_; })) {
        const CallInFlight call = callInFlight();
        if (!inBackend(call.phase)) {
            continue;
        }
        if (call.sequence != watched) {
            watched = call.sequence;
            since = Clock::now();
            continue;
        }
        // Read again: the call may have ended, and another begun, between the two looks.
        if (reported != watched && Clock::now() - since >= limit_ &&
            callInFlight().sequence == watched) {
            reported = watched;
            writeSlowCall(call, limit_);
        }
    }
}

} // namespace refhost
