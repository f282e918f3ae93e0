// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/fault_injection.h"

#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/injected_failure.h"

namespace refhost {

// Passes property calls on to the next access, but answers chosen ones with a failure status
// instead. The context handed out is this object's address, so the object must outlive its use. A
// call is matched against failures_ by property, by direction and, for an indexed property, by the
// index in its payload; on a match next_ is never reached. lastInjected_ keeps which way the
// latest call went, and failureText puts an entry into words.
OutportsAudioPropertyAccess FailingAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &FailingAccess::setProperty,
            &FailingAccess::getProperty};
}

namespace {

// The index that a payload names, in a write, or that the caller placed in
// the buffer before a read, as outports_audio_backend.h asks of every reader.
bool indexOfCall(uint32_t module, uint32_t property, const void *value, uint32_t size,
                 uint32_t *index) {
    const PropertyDescription *description = findProperty(module, property);
    if (description == nullptr || !isIndexed(*description) || size != description->size ||
        value == nullptr) {
        return false;
    }
    *index = indexOfPayload(*description, static_cast<const uint8_t *>(value));
    return true;
}

} // namespace

const InjectedFailure *FailingAccess::failureOf(uint32_t module, uint32_t property,
                                                const void *value, uint32_t size,
                                                bool isWrite) const {
    uint32_t index = 0;
    const bool indexed = indexOfCall(module, property, value, size, &index);
    // Searched from the back: when two entries hit the same call, the later one in failures_
    // decides.
    for (auto failure = failures_.rbegin(); failure != failures_.rend(); ++failure) {
        if (failureHits(*failure, property, isWrite, indexed ? &index : nullptr)) {
            return &*failure;
        }
    }
    return nullptr;
}

Status FailingAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  const void *value, uint32_t size) {
    FailingAccess &self = *reinterpret_cast<FailingAccess *>(context);
    const InjectedFailure *failure = self.failureOf(module, property, value, size, true);
    // Set on both paths before returning, since the status alone does not tell an injected failure
    // from the engine's own.
    self.lastInjected_ = failure != nullptr;
    if (failure != nullptr) {
        return failure->status;
    }
    return self.next_.setProperty(self.next_.context, module, property, value, size);
}

Status FailingAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  void *value, uint32_t size) {
    FailingAccess &self = *reinterpret_cast<FailingAccess *>(context);
    const InjectedFailure *failure = self.failureOf(module, property, value, size, false);
    self.lastInjected_ = failure != nullptr;
    // The caller's buffer stays as it was, with any index placed in it.
    if (failure != nullptr) {
        return failure->status;
    }
    return self.next_.getProperty(self.next_.context, module, property, value, size);
}

std::string failureText(const InjectedFailure &failure) {
    // Property 4193 with index 11 starts as "4193:11", without an index as "4193".
    const std::string index = failure.hasIndex ? ":" + std::to_string(failure.index) : "";
    return std::to_string(failure.property) + index + failedCallsSuffix(failure.calls) + "=" +
           statusName(failure.status);
}

} // namespace refhost
