// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/fault_injection.h"

namespace refhost {

OutportsAudioPropertyAccess FailingAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &FailingAccess::setProperty,
            &FailingAccess::getProperty};
}

bool FailingAccess::fails(uint32_t property, Status *status) const {
    const auto found = failures_.find(property);
    if (found == failures_.end()) {
        return false;
    }
    *status = found->second;
    return true;
}

Status FailingAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  const void *value, uint32_t size) {
    const FailingAccess &self = *reinterpret_cast<const FailingAccess *>(context);
    Status injected = StatusOk;
    if (self.fails(property, &injected)) {
        return injected;
    }
    return self.next_.setProperty(self.next_.context, module, property, value, size);
}

Status FailingAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  void *value, uint32_t size) {
    const FailingAccess &self = *reinterpret_cast<const FailingAccess *>(context);
    Status injected = StatusOk;
    if (self.fails(property, &injected)) {
        return injected;
    }
    return self.next_.getProperty(self.next_.context, module, property, value, size);
}

} // namespace refhost
