// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/call_reasons.h"

#include <algorithm>

#include "catalog/option_stages.h"
#include "catalog/property_catalog.h"

namespace refhost {

CallReasons::CallReasons(const std::vector<std::string> &givenOptions) {
    for (const std::string &name : givenOptions) {
        if (std::find(given_.begin(), given_.end(), name) == given_.end()) {
            given_.push_back(name);
            givenStages_.push_back(stageOpenedBy(name));
        }
    }
}

bool CallReasons::opens(uint32_t stage) const {
    return std::find(givenStages_.begin(), givenStages_.end(), stage) != givenStages_.end();
}

// The use of the next call among those of a later stage, or of the last
// call's stage (the volume stage writes once per channel): the first that
// every Apply or a given option runs, else the first.
const PropertyUse *CallReasons::useAfter(const PropertyDescription &description, bool isWrite,
                                         bool sameStage) const {
    const PropertyUse *chosen = nullptr;
    for (const PropertyUse &use : description.uses) {
        const bool placed = sameStage ? use.stage == stage_ : use.stage > stage_;
        if (use.isWrite != isWrite || !placed) {
            continue;
        }
        if (use.everyApply || opens(use.stage)) {
            return &use;
        }
        // A stage that runs on every Apply and calls for none of its options
        // (stage 2's write to an engine without a configuration).
        if (chosen == nullptr) {
            chosen = &use;
        }
    }
    return chosen;
}

CallReason CallReasons::next(uint32_t module, uint32_t property, bool isWrite) {
    const PropertyDescription *description = findProperty(module, property);
    if (description == nullptr) {
        return {};
    }
    const PropertyUse *chosen = useAfter(*description, isWrite, false);
    if (chosen == nullptr) {
        chosen = useAfter(*description, isWrite, true);
    }
    if (chosen == nullptr) {
        return {};
    }
    stage_ = chosen->stage;
    CallReason reason{chosen->stage, chosen->everyApply, {}};
    if (!chosen->everyApply) {
        for (size_t i = 0; i < given_.size(); ++i) {
            if (givenStages_[i] == chosen->stage) {
                reason.givenBy.push_back(given_[i]);
            }
        }
        if (!reason.givenBy.empty()) {
            stagesWithOptionCalls_.insert(chosen->stage);
        }
    }
    return reason;
}

std::vector<std::string> CallReasons::optionsWithoutCalls() const {
    std::vector<std::string> idle;
    for (size_t i = 0; i < given_.size(); ++i) {
        if (stagesWithOptionCalls_.count(givenStages_[i]) == 0) {
            idle.push_back(given_[i]);
        }
    }
    return idle;
}

} // namespace refhost
