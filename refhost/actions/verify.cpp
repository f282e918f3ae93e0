// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/verify.h"

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "engine/property_read.h"
#include "trace/compact_lines.h"
#include "trace/last_writes.h"
#include "trace/value_difference.h"

namespace refhost {
namespace {

using nlohmann::ordered_json;

// valuesWritten keeps the writes of properties that the catalogue knows only.
const PropertyDescription &descriptionOf(const PropertyCall &written) {
    // Dereferenced without a test: a call that has not passed the filter in valuesWritten must be
    // checked for null before it comes here.
    return *findProperty(written.module, written.property);
}

// "engine 0 4193 volume channel=3", the value a line is about; "e0 4193
// volume channel=3" in compact lines.
std::string valueName(const PropertyCall &written, bool compact) {
    const PropertyDescription &description = descriptionOf(written);
    std::string name = (compact ? compactModuleName(written.module) : moduleName(written.module)) +
                       " " + std::to_string(description.property) + " " + description.name;
    // Writes to different indexes are verified as separate values, so without the index two
    // channels of one property would print the same name.
    if (isIndexed(description)) {
        name += std::string(" ") + indexName(description) + "=" +
                std::to_string(writtenValueOf(written).index);
    }
    return name;
}

// The head that both per-value objects share. ordered_json keeps insertion order, so the keys that
// the callers add come after these.
ordered_json valueObject(const char *type, const PropertyCall &written) {
    const PropertyDescription &description = descriptionOf(written);
    ordered_json object = {{"type", type},
                           {"module", written.module},
                           {"moduleName", moduleName(written.module)},
                           {"property", description.property},
                           {"propertyName", description.name}};
    if (isIndexed(description)) {
        object["index"] = writtenValueOf(written).index;
    }
    return object;
}

// The decoded fields that differ; when only bytes outside every field do,
// the whole payload as one field of hex.
std::vector<ValueDifference> differingFields(const ReadBack &back) {
    const PropertyCall &written = back.written;
    // The bytes read back are wrapped as a call with the write's own module, property and size,
    // because payloadDifferences compares two calls. Only the payload and the status come from the
    // read.
    const PropertyCall read{false,        written.module, written.property,
                            written.size, back.read,      back.status};
    return payloadDifferences(written, read, AddressBytes::Compared);
}

void printDifference(const ReadBack &back, bool json, bool compact) {
    const std::vector<ValueDifference> fields = differingFields(back);
    if (json) {
        ordered_json object = valueObject("verifyDifference", back.written);
        object["written"] = hexOf(back.written.payload);
        object["read"] = hexOf(back.read);
        // Made an array explicitly, so that an empty list of fields prints as [] and not as null.
        ordered_json differing = ordered_json::array();
        for (const ValueDifference &field : fields) {
            differing.push_back(differenceObject(field, DifferenceSides::WrittenRead));
        }
        object["fields"] = differing;
        std::cout << object.dump() << '\n';
        return;
    }
    printWrappedIfCompact(std::cout,
                          "verify: " + valueName(back.written, compact) +
                              " differs: " + writtenReadText(fields, OffByShown::ForAmounts),
                          compact);
}

// Takes reads that failed and reads that were injected, even when the injected status is StatusOk.
// No payload is printed, since none came from the engine.
void printNotAnswered(const ReadBack &back, bool json, bool compact) {
    if (json) {
        ordered_json object = valueObject("verifyNotAnswered", back.written);
        object["status"] = back.status;
        object["statusName"] = statusName(back.status);
        object["injected"] = back.injected;
        std::cout << object.dump() << '\n';
        return;
    }
    printWrappedIfCompact(std::cout,
                          "verify: " + valueName(back.written, compact) + " not read back: " +
                              (back.injected ? "--fail answered " : "") + statusName(back.status),
                          compact);
}

} // namespace

// Filters first and reduces afterwards: if a refused or injected write were still in the list,
// lastWrites could pick it over the earlier write that did reach the engine.
std::vector<PropertyCall> valuesWritten(const std::vector<PropertyCall> &applyCalls) {
    std::vector<PropertyCall> taken;
    for (const PropertyCall &call : applyCalls) {
        // Null for a property outside the catalogue. The condition below tests it before it reads
        // description->size, and descriptionOf relies on such calls being dropped here.
        const PropertyDescription *description = findProperty(call.module, call.property);
        // A write that --fail answered never reached the engine.
        if (call.isWrite && call.status == StatusOk && !call.injected && description != nullptr &&
            call.size == description->size) {
            taken.push_back(call);
        }
    }
    return lastWrites(taken, ValuesOf::EachIndex);
}

// Reads the values one by one, in the order valuesWritten gives. A failed read does not end the
// loop; its status goes into the report, which gets one entry per value.
VerifyReport verifyWrites(const OutportsAudioPropertyAccess &access,
                          const std::vector<PropertyCall> &applyCalls,
                          const FailingAccess &faults) {
    VerifyReport report;
    for (const PropertyCall &value : valuesWritten(applyCalls)) {
        // The index comes out of the written payload, so a write to channel 3 is compared with a
        // read of channel 3.
        PropertyRead read =
            readProperty(access, value.module, descriptionOf(value), writtenValueOf(value).index);
        // Asked straight after the read, because the answer is about the latest call and the next
        // pass makes another.
        const bool injected = faults.lastCallInjected();
        if (injected) {
            read.payload.clear(); // what the buffer holds came from no engine
        }
        report.reads.push_back({value, read.status, read.payload, injected});
    }
    return report;
}

// Each read adds to exactly one of the three counts. Of five reads, one injected and one with
// other bytes, the summary shows 3 the same, 1 differing and 1 not answered, and the result is
// exitFailure.
int printVerifyReport(const VerifyReport &report, bool json, bool compact) {
    size_t same = 0;
    size_t differing = 0;
    size_t notAnswered = 0;
    for (const ReadBack &back : report.reads) {
        // Tested before the payloads are compared: an injected read has an empty payload, which
        // would otherwise count as a difference.
        if (back.status != StatusOk || back.injected) {
            printNotAnswered(back, json, compact);
            ++notAnswered;
        } else if (back.read != back.written.payload) {
            printDifference(back, json, compact);
            ++differing;
        } else {
            ++same;
        }
    }
    // The summary follows the lines for single values and is printed for an empty report too, with
    // three zeros.
    if (json) {
        std::cout << ordered_json{{"type", "verify"},
                                  {"same", same},
                                  {"differing", differing},
                                  {"notAnswered", notAnswered}}
                         .dump()
                  << '\n';
    } else {
        std::cout << "verify: " << same << " read back the same, " << differing << " differing, "
                  << notAnswered << " not answered\n";
    }
    // Only differences decide the exit status: with none differing and two not answered it is
    // still exitSuccess, so a caller that cares about unanswered reads has to look at the summary.
    return differing == 0 ? exitSuccess : exitFailure;
}

} // namespace refhost
