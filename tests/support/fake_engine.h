// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A scripted stand-in for the host's property functions. It records every
// call (direction, module, property, size, bytes) and answers each from a
// script: by (module, property), or by the position of the call.
//
// A call is shown as one compact line, the form test tables are written in:
//   "set 0x1B 4200 03000000"   a write: module in hex, property, payload bytes
//   "get 0x1B 4217 24"         a read: module, property, size
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_FAKE_ENGINE_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_FAKE_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "outports_audio.h"

namespace outports_audio_test {

struct PropertyCall {
    bool write;
    uintptr_t context;
    uint32_t module;
    uint32_t property;
    uint32_t size;
    std::vector<uint8_t> bytes; // a write's payload; a read's buffer as handed in
};

std::string formatCall(const PropertyCall &call);

// "0A0B" -> {0x0A, 0x0B}; spaces are skipped, so tables may group bytes.
std::vector<uint8_t> hexBytes(const std::string &hex);
std::string hexOf(const void *bytes, size_t size);

class FakeEngine {
  public:
    FakeEngine() = default;
    FakeEngine(const FakeEngine &) = delete; // the access record points at this engine
    FakeEngine &operator=(const FakeEngine &) = delete;

    // What a read of (module, property) answers. It fills the buffer with the
    // bytes; a read that answers StatusOk fills the rest with zeros, one that
    // fails leaves the rest as it was handed in. Unscripted reads answer
    // StatusOk with zeros.
    void answerRead(uint32_t module, uint32_t property, Status status,
                    std::vector<uint8_t> bytes = {});
    // What a write of (module, property) answers; unscripted writes answer
    // StatusOk.
    void answerWrite(uint32_t module, uint32_t property, Status status);

    // Call number k (from 1) fails with the status, writing nothing; with
    // failFromCall every later call fails too. Overrides answer().
    void failCall(size_t k, Status status);
    void failFromCall(size_t k, Status status);

    // The record to hand to Apply; its context is this engine.
    const OutportsAudioPropertyAccess &access() const { return access_; }

    const std::vector<PropertyCall> &calls() const { return calls_; }
    std::vector<std::string> trace() const;

  private:
    struct Answer {
        Status status;
        std::vector<uint8_t> bytes;
    };

    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size);
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size);
    Status record(uintptr_t context, bool write, uint32_t module, uint32_t property, void *value,
                  uint32_t size);
    bool injectedFault(Status &status) const;

    OutportsAudioPropertyAccess access_{reinterpret_cast<uintptr_t>(this), &setProperty,
                                        &getProperty};
    std::map<std::tuple<bool, uint32_t, uint32_t>, Answer> answers_; // (write, module, property)
    std::vector<PropertyCall> calls_;
    size_t faultFrom_ = 0; // 0: no fault injected
    bool faultOnlyOnce_ = false;
    Status faultStatus_ = StatusOk;
};

} // namespace outports_audio_test

#endif
