// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Every property that Apply writes takes the payloads that Apply makes for
// the line with every option, at their sizes. Apply is told that a refused
// write was accepted, so that it goes on and every property is tried.
#include <algorithm>

#include "checks/checks.h"

namespace refhost {
namespace {

struct WrittenProperty {
    uint32_t module;
    uint32_t property;
    uint32_t writes = 0;
    std::vector<PropertyCall> refused;
};

std::vector<WrittenProperty> byProperty(const std::vector<PropertyCall> &calls) {
    std::vector<WrittenProperty> properties;
    for (const PropertyCall &call : calls) {
        if (!call.isWrite) {
            continue;
        }
        auto same = std::find_if(properties.begin(), properties.end(), [&](const auto &kept) {
            return kept.module == call.module && kept.property == call.property;
        });
        if (same == properties.end()) {
            same = properties.insert(properties.end(), {call.module, call.property, 0, {}});
        }
        ++same->writes;
        if (call.status != StatusOk) {
            same->refused.push_back(call);
        }
    }
    return properties;
}

void judgeRefused(const WrittenProperty &written, const std::string &label,
                  const std::string &count, CheckRun *run) {
    const PropertyCall &first = written.refused.front();
    run->fail(label + ": " + std::to_string(written.refused.size()) + " of " + count +
              " refused, the first at " + std::to_string(first.size) + " bytes with " +
              statusText(first.status) + " (" + fieldsText(first) + ")");
}

void judgeProperty(const WrittenProperty &written, CheckRun *run) {
    const std::string label = propertyLabel(written.module, written.property);
    const std::string count =
        std::to_string(written.writes) + (written.writes == 1 ? " write" : " writes");
    if (const RefusedProperty *declared = run->refusal(written.property, true)) {
        run->skip(label + ": " + std::to_string(written.refused.size()) + " of " + count +
                  " refused, not checked: " + refusalText(*declared));
    } else if (written.refused.empty()) {
        run->pass(label + ": " + count + " accepted");
    } else {
        judgeRefused(written, label, count, run);
    }
    run->findings.back().subject = FindingSubject{written.module, written.property, std::nullopt};
}

// Apply goes on past refused writes but not past a failed read that it
// checks: the properties after it are never tried.
void judgeStop(const AppliedLine &applied, size_t written, CheckRun *run) {
    size_t expected = 0;
    for (const PropertyDescription &description : propertyCatalog()) {
        expected += std::any_of(description.uses.begin(), description.uses.end(),
                                [](const PropertyUse &use) { return use.isWrite; });
    }
    if (applied.result == StatusOk || applied.calls.empty() || applied.calls.back().isWrite) {
        return;
    }
    const PropertyCall &stop = applied.calls.back();
    run->fail("Apply stopped at the read of " + propertyLabel(stop.module, stop.property) +
              ", which answered " + statusText(stop.status) + "; " +
              std::to_string(expected - std::min(expected, written)) +
              " properties were never written");
}

} // namespace

void checkWriteAcceptance(CheckRun *run) {
    CheckSession session(run);
    const AppliedLine applied =
        applyReferenceLine(session.access(), referenceLine("every-option"), true);
    const std::vector<WrittenProperty> properties = byProperty(applied.calls);
    for (const WrittenProperty &written : properties) {
        judgeProperty(written, run);
    }
    judgeStop(applied, properties.size(), run);
    session.close();
}

} // namespace refhost
