// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/verify.h"

#include <algorithm>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "catalog/payload_format.h"
#include "catalog/status_names.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "engine/property_read.h"
#include "trace/compact_lines.h"
#include "trace/value_difference.h"

namespace refhost {
namespace {

using nlohmann::ordered_json;

bool sameValue(const WrittenValue &a, const WrittenValue &b) {
    return a.module == b.module && a.description == b.description && a.index == b.index;
}

// "engine 0 4193 volume channel=3", the value a line is about; "e0 4193
// volume channel=3" in compact lines.
std::string valueName(const WrittenValue &value, bool compact) {
    std::string name = (compact ? compactModuleName(value.module) : moduleName(value.module)) +
                       " " + std::to_string(value.description->property) + " " +
                       value.description->name;
    if (isIndexed(*value.description)) {
        name +=
            std::string(" ") + indexName(*value.description) + "=" + std::to_string(value.index);
    }
    return name;
}

ordered_json valueObject(const char *type, const WrittenValue &value) {
    ordered_json object = {{"type", type},
                           {"module", value.module},
                           {"moduleName", moduleName(value.module)},
                           {"property", value.description->property},
                           {"propertyName", value.description->name}};
    if (isIndexed(*value.description)) {
        object["index"] = value.index;
    }
    return object;
}

// The decoded fields that differ; when only bytes outside every field do,
// the whole payload as one field of hex.
std::vector<ValueDifference> differingFields(const ReadBack &back) {
    const WrittenValue &value = back.written;
    const uint32_t property = value.description->property;
    const std::vector<DecodedField> written = decodePayload(value.module, property, value.payload);
    const std::vector<DecodedField> read = decodePayload(value.module, property, back.read);
    std::vector<ValueDifference> differences;
    // decodePayload gives the fields of the description, in its order.
    const std::vector<PayloadField> &layout = value.description->fields;
    for (size_t i = 0; i < written.size() && i < read.size() && i < layout.size(); ++i) {
        if (written[i].text != read[i].text) {
            differences.push_back(fieldDifference(layout[i], written[i], read[i]));
        }
    }
    if (differences.empty()) {
        differences.push_back(payloadDifference(hexOf(value.payload), hexOf(back.read)));
    }
    return differences;
}

// A text line, broken to fit 80 columns in compact lines.
void printText(const std::string &text, bool compact) {
    if (!compact) {
        std::cout << text << '\n';
        return;
    }
    for (const std::string &line : wrappedCompact(text)) {
        std::cout << line << '\n';
    }
}

void printDifference(const ReadBack &back, bool json, bool compact) {
    const std::vector<ValueDifference> fields = differingFields(back);
    if (json) {
        ordered_json object = valueObject("verifyDifference", back.written);
        object["written"] = hexOf(back.written.payload);
        object["read"] = hexOf(back.read);
        ordered_json differing = ordered_json::array();
        for (const ValueDifference &field : fields) {
            differing.push_back(differenceObject(field, DifferenceSides::WrittenRead));
        }
        object["fields"] = differing;
        std::cout << object.dump() << '\n';
        return;
    }
    std::string text = "verify: " + valueName(back.written, compact) + " differs:";
    for (size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? " " : "; ") + fields[i].name + " written " + fields[i].expectedText +
                ", read " + fields[i].actualText;
        if (fields[i].isAmount) {
            text += ", off by " + fields[i].offBy;
        }
    }
    printText(text, compact);
}

void printNotAnswered(const ReadBack &back, bool json, bool compact) {
    if (json) {
        ordered_json object = valueObject("verifyNotAnswered", back.written);
        object["status"] = back.status;
        object["statusName"] = statusName(back.status);
        object["injected"] = back.injected;
        std::cout << object.dump() << '\n';
        return;
    }
    printText("verify: " + valueName(back.written, compact) + " not read back: " +
                  (back.injected ? "--fail answered " : "") + statusName(back.status),
              compact);
}

} // namespace

std::vector<WrittenValue> valuesWritten(const std::vector<PropertyCall> &applyCalls) {
    std::vector<WrittenValue> values;
    for (const PropertyCall &call : applyCalls) {
        const PropertyDescription *description = findProperty(call.module, call.property);
        // A write that --fail answered never reached the engine.
        if (!call.isWrite || call.status != StatusOk || call.injected || description == nullptr ||
            call.size != description->size) {
            continue;
        }
        const uint32_t index =
            isIndexed(*description) ? indexOfPayload(*description, call.payload.data()) : 0;
        const WrittenValue value{call.module, description, index, call.payload};
        const auto earlier = std::find_if(values.begin(), values.end(), [&](const WrittenValue &v) {
            return sameValue(v, value);
        });
        if (earlier == values.end()) {
            values.push_back(value);
        } else {
            earlier->payload = value.payload;
        }
    }
    return values;
}

VerifyReport verifyWrites(const OutportsAudioPropertyAccess &access,
                          const std::vector<PropertyCall> &applyCalls,
                          const FailingAccess &faults) {
    VerifyReport report;
    for (const WrittenValue &value : valuesWritten(applyCalls)) {
        PropertyRead read = readProperty(access, value.module, *value.description, value.index);
        const bool injected = faults.lastCallInjected();
        if (injected) {
            read.payload.clear(); // what the buffer holds came from no engine
        }
        report.reads.push_back({value, read.status, read.payload, injected});
    }
    return report;
}

int printVerifyReport(const VerifyReport &report, bool json, bool compact) {
    size_t same = 0;
    size_t differing = 0;
    size_t notAnswered = 0;
    for (const ReadBack &back : report.reads) {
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
    return differing == 0 ? exitSuccess : exitFailure;
}

} // namespace refhost
