// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "run/call_evidence.h"

#include <cerrno>

#include <unistd.h>

#include "catalog/property_catalog.h"
#include "common/injected_failure.h"

namespace refhost {
namespace {

// The module as moduleName() says it, without allocating.
void putModule(SafeLine &line, uint32_t module) noexcept {
    if (module == gpioModuleId) {
        line << "GPIO module " << gpioModuleId;
    } else if (module == clockModuleId) {
        line << "clock module " << clockModuleId;
    } else if (isEngineModule(module)) {
        line << "engine " << engineNumberOf(module);
    } else {
        line << "module " << module;
    }
}

} // namespace

SafeLine &SafeLine::operator<<(const char *text) noexcept {
    // Text beyond the buffer's 400 bytes is dropped without a sign. No terminating zero is stored:
    // length_ alone says how much of text_ is valid.
    while (*text != '\0' && length_ < sizeof text_) {
        text_[length_++] = *text++;
    }
    return *this;
}

SafeLine &SafeLine::operator<<(uint32_t number) noexcept {
    char digits[10];
    size_t count = 0;
    // The digits come out lowest first, so 4203 is held as 3, 0, 2, 4 and copied backwards below.
    // Testing after the first digit makes 0 print as "0"; ten places are enough for 4294967295.
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0 && length_ < sizeof text_) {
        text_[length_++] = digits[--count];
    }
    return *this;
}

void SafeLine::writeToStandardError() const noexcept {
    size_t done = 0;
    while (done < length_) {
        // write may take only part of the line, so each round goes on from the first byte not yet
        // written.
        const ssize_t written = write(STDERR_FILENO, text_ + done, length_ - done);
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // nowhere to tell it
        }
        done += static_cast<size_t>(written);
    }
}

void putCall(SafeLine &line, const CallInFlight &call, const CheckProgress &progress) noexcept {
    line << "call " << call.number;
    if (progress.check != nullptr) {
        line << " of check \"" << progress.check << "\"";
    }
    line << " (" << callName(call.isWrite) << " ";
    putModule(line, call.module);
    line << " " << call.property;
    if (call.propertyName != nullptr) {
        line << " " << call.propertyName;
    }
    if (call.indexName != nullptr) {
        line << ", " << call.indexName << " " << call.index;
    }
    line << ")";
}

void putBackendActivity(SafeLine &line, const CallInFlight &call,
                        const CheckProgress &progress) noexcept {
    if (call.phase == EnginePhase::inCall) {
        putCall(line, call, progress);
        return;
    }
    // Any phase but opening is told as the close here, which is why the caller has to rule out the
    // idle phases first.
    line << (call.phase == EnginePhase::opening ? "the backend's open" : "the backend's close");
    // Calls are numbered from 1, so 0 means that none came before the close. putCall names the
    // check itself; the branch below names it when no call is told.
    if (call.phase == EnginePhase::closing && call.number != 0) {
        line << ", after ";
        putCall(line, call, progress);
    } else if (progress.check != nullptr) {
        line << " in check \"" << progress.check << "\"";
    }
}

} // namespace refhost
