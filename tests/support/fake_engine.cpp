// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "support/fake_engine.h"

#include <stdio.h>
#include <string.h>

#include <stdexcept>

namespace outports_audio_test {

// Plays the engine in tests: two static functions turn the context back into the engine object and
// pass reads and writes to record(), which logs the call and then picks its answer. An injected
// fault, chosen by call position, comes first, then a scripted answer by direction, module and
// property; without either the call succeeds. The log can be printed in the form that tables use,
// and the hex helpers convert between that text and bytes.
std::string hexOf(const void *bytes, size_t size) {
    std::string text;
    const auto *byte = static_cast<const uint8_t *>(bytes);
    for (size_t k = 0; k < size; ++k) {
        char two[3];
        snprintf(two, sizeof two, "%02X", byte[k]);
        text += two;
    }
    return text;
}

std::vector<uint8_t> hexBytes(const std::string &hex) {
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits += c;
        }
    }
    // Checked after the spaces are gone: "0A 0B" has four digits and gives two bytes, while "0A0"
    // is refused here instead of ending in a one-digit byte.
    if (digits.size() % 2 != 0) {
        throw std::invalid_argument("odd number of hex digits: " + hex);
    }
    std::vector<uint8_t> bytes;
    for (size_t k = 0; k < digits.size(); k += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(k, 2), nullptr, 16)));
    }
    return bytes;
}

std::string formatCall(const PropertyCall &call) {
    char head[64];
    snprintf(head, sizeof head, "%s 0x%X %u ", call.write ? "set" : "get", call.module,
             call.property);
    if (call.write) {
        return head + hexOf(call.bytes.data(), call.bytes.size());
    }
    return head + std::to_string(call.size);
}

void FakeEngine::answerRead(uint32_t module, uint32_t property, Status status,
                            std::vector<uint8_t> bytes) {
    // Scripting the same read again replaces its earlier answer; a write of the same property has
    // a separate key.
    answers_[std::make_tuple(false, module, property)] = Answer{status, std::move(bytes)};
}

void FakeEngine::answerWrite(uint32_t module, uint32_t property, Status status) {
    answers_[std::make_tuple(true, module, property)] = Answer{status, {}};
}

void FakeEngine::failCall(size_t k, Status status) {
    // One fault is held at a time, so this replaces an earlier failCall or failFromCall, and a k
    // of 0 turns injection off.
    faultFrom_ = k;
    faultOnlyOnce_ = true;
    faultStatus_ = status;
}

void FakeEngine::failFromCall(size_t k, Status status) {
    faultFrom_ = k;
    faultOnlyOnce_ = false;
    faultStatus_ = status;
}

std::vector<std::string> FakeEngine::trace() const {
    std::vector<std::string> lines;
    for (const PropertyCall &call : calls_) {
        lines.push_back(formatCall(call));
    }
    return lines;
}

Status FakeEngine::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                               const void *value, uint32_t size) {
    // A write only reads its bytes; record() never changes them for a write.
    return reinterpret_cast<FakeEngine *>(context)->record(context, true, module, property,
                                                           const_cast<void *>(value), size);
}

Status FakeEngine::getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                               uint32_t size) {
    return reinterpret_cast<FakeEngine *>(context)->record(context, false, module, property, value,
                                                           size);
}

bool FakeEngine::injectedFault(Status &status) const {
    const size_t position = calls_.size(); // the current call, counted from 1
    // With faultFrom_ at 3, call 2 is spared and call 3 fails; call 4 fails only if faultOnlyOnce_
    // is false.
    if (faultFrom_ == 0 || position < faultFrom_ || (faultOnlyOnce_ && position != faultFrom_)) {
        return false;
    }
    status = faultStatus_;
    return true;
}

Status FakeEngine::record(uintptr_t context, bool write, uint32_t module, uint32_t property,
                          void *value, uint32_t size) {
    const auto *bytes = static_cast<const uint8_t *>(value);
    // Logged before the answer is chosen, because injectedFault() takes the log's size as this
    // call's number, and so that failed calls show in the trace too. A read's buffer is copied
    // before it is filled, so its size bytes must already be readable.
    calls_.push_back(PropertyCall{write, context, module, property, size,
                                  std::vector<uint8_t>(bytes, bytes + size)});
    Status status = StatusOk;
    if (injectedFault(status)) {
        return status;
    }
    const auto found = answers_.find(std::make_tuple(write, module, property));
    if (found != answers_.end()) {
        status = found->second.status;
    }
    if (!write) {
        const std::vector<uint8_t> none;
        const std::vector<uint8_t> &fill = found != answers_.end() ? found->second.bytes : none;
        // Cuts the answer to the caller's buffer: for a read of 24, 4 scripted bytes copy 4 and,
        // on StatusOk, zero the other 20, while 30 would copy 24.
        const size_t filled = fill.size() < size ? fill.size() : size;
        // An empty vector's data() may be null, which memcpy does not allow even for a size of 0.
        if (filled > 0) {
            memcpy(value, fill.data(), filled);
        }
        if (status == StatusOk) {
            memset(static_cast<uint8_t *>(value) + filled, 0, size - filled);
        }
    }
    return status;
}

} // namespace outports_audio_test
