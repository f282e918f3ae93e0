// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/fault_injection.h"

#include "catalog/status_names.h"

namespace refhost {

// Stands between a caller and the next engine: the static functions recover this object from the
// context, ask failureOf about the call, then answer it or forward it. Both overwrite
// lastInjected_, so lastCallInjected() must be read before another call.
OutportsAudioPropertyAccess FailingAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &FailingAccess::setProperty,
            &FailingAccess::getProperty};
}

const InjectedFailure *FailingAccess::failureOf(uint32_t property, bool isWrite) const {
    // Searching from the back gives later entries precedence: if entries 0 and 2 both hit, entry 2
    // is returned.
    for (auto failure = failures_.rbegin(); failure != failures_.rend(); ++failure) {
        if (failureHits(*failure, property, isWrite)) {
            return &*failure;
        }
    }
    return nullptr;
}

Status FailingAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  const void *value, uint32_t size) {
    FailingAccess &self = *reinterpret_cast<FailingAccess *>(context);
    const InjectedFailure *failure = self.failureOf(property, true);
    self.lastInjected_ = failure != nullptr;
    if (failure != nullptr) {
        return failure->status;
    }
    // The next engine needs its own context here; ours points to this object.
    return self.next_.setProperty(self.next_.context, module, property, value, size);
}

Status FailingAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  void *value, uint32_t size) {
    FailingAccess &self = *reinterpret_cast<FailingAccess *>(context);
    const InjectedFailure *failure = self.failureOf(property, false);
    self.lastInjected_ = failure != nullptr;
    if (failure != nullptr) {
        // The caller's buffer stays unwritten, even when the injected status is StatusOk.
        return failure->status;
    }
    return self.next_.getProperty(self.next_.context, module, property, value, size);
}

// A failure limited to neither get nor set has no suffix, as in "4193=StatusOk".
std::string failureText(const InjectedFailure &failure) {
    const char *calls = failure.calls == FailedCalls::Get   ? ":get"
                        : failure.calls == FailedCalls::Set ? ":set"
                                                            : "";
    return std::to_string(failure.property) + calls + "=" + statusName(failure.status);
}

} // namespace refhost
