// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The watchdog of a run: a thread of its own, with every signal blocked, so
// that no signal meant for the run reaches it and no timer signal reaches the
// thread that calls the backend. It looks at the record of the call in
// flight (engine/call_in_flight.h), and names on standard error an open, a
// call or a close that has not returned within slowCallLimit(), once, while
// it runs:
//
//   outports-audio: call 12 (set engine 0 4203 subcode) has not returned after 1 s
#ifndef OUTPORTS_AUDIO_REFHOST_SLOW_CALL_WATCH_H
#define OUTPORTS_AUDIO_REFHOST_SLOW_CALL_WATCH_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace refhost {

class SlowCallWatch {
  public:
    // Starts the thread; a system that refuses one leaves the run unwatched.
    SlowCallWatch();
    // Stops the thread and waits for it.
    ~SlowCallWatch();
    SlowCallWatch(const SlowCallWatch &) = delete;
    SlowCallWatch &operator=(const SlowCallWatch &) = delete;

  private:
    void watch();

    std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace refhost

#endif
