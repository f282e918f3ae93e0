// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "property_trace.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "property_catalog.h"

namespace refhost {
namespace {

// Sits between a caller and an engine: it forwards each property call, records it with its bytes
// and status, and renders such records as text lines or JSON objects. The caller holds a plain
// table of functions whose context number is the address of the tracing object, and the static
// callbacks turn it back into that object. Both renderings use the same payload decoder and
// property catalogue, so they agree on names and fields.
TracedEngine &tracedEngineOf(uintptr_t context) {
    return *reinterpret_cast<TracedEngine *>(context);
}

const char *propertyName(const PropertyCall &call) {
    const PropertyDescription *description = findProperty(call.module, call.property);
    return description != nullptr ? description->name : "?";
}

// Hex digits in groups of four bytes, the width of most payload members.
std::string groupedHex(const Bytes &payload) {
    // The hex base and the zero fill stay set on the stream, but the width lasts for one output
    // and is set again for each byte. Five bytes 1 to 5 become "01020304 05".
    std::ostringstream text;
    text << std::hex << std::setfill('0');
    for (size_t i = 0; i < payload.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            text << ' ';
        }
        // Without the cast a byte would be written as a character, not as a number.
        text << std::setw(2) << static_cast<unsigned>(payload[i]);
    }
    return text.str();
}

std::string plainHex(const Bytes &payload) {
    std::string text = groupedHex(payload);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

} // namespace

// The table holds this object's address, so the object must stay in place and alive for as long as
// the table is used.
OutportsAudioPropertyAccess TracedEngine::access() {
    return {reinterpret_cast<uintptr_t>(this), &TracedEngine::setProperty,
            &TracedEngine::getProperty};
}

Status TracedEngine::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                 const void *value, uint32_t size) {
    TracedEngine &self = tracedEngineOf(context);
    const auto *bytes = static_cast<const uint8_t *>(value);
    // The engine goes first because the record needs its status; a refused write is recorded too,
    // with the bytes that were sent.
    const Status status = self.engine_.set(module, property, bytes, size);
    self.calls_.push_back({true, module, property, size, Bytes(bytes, bytes + size), status});
    return status;
}

Status TracedEngine::getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                                 uint32_t size) {
    TracedEngine &self = tracedEngineOf(context);
    auto *bytes = static_cast<uint8_t *>(value);
    const Status status = self.engine_.get(module, property, bytes, size);
    // After a failed read the buffer holds no result, so the record gets an empty payload while
    // size still tells what was asked for.
    Bytes filled = status == StatusOk ? Bytes(bytes, bytes + size) : Bytes();
    self.calls_.push_back({false, module, property, size, std::move(filled), status});
    return status;
}

std::string statusName(Status status) {
    switch (status) {
    case StatusOk:
        return "StatusOk";
    case StatusUnknownOption:
        return "StatusUnknownOption";
    case StatusBadValue:
        return "StatusBadValue";
    case StatusBadState:
        return "StatusBadState";
    case StatusBadParameter:
        return "StatusBadParameter";
    case StatusNoCurrentValue:
        return "StatusNoCurrentValue";
    default:
        return "status " + std::to_string(status);
    }
}

// The widths are minimums: a longer name pushes the rest of the line to the right and is not cut.
// A call without payload bytes shows no hex column.
std::string traceLine(const PropertyCall &call) {
    std::ostringstream line;
    line << std::left << std::setw(4) << (call.isWrite ? "set" : "get") << std::setw(16)
         << moduleName(call.module) << std::right << std::setw(4) << call.property << ' '
         << std::left << std::setw(23) << propertyName(call) << '[' << call.size << ']';
    if (!call.payload.empty()) {
        line << "  " << groupedHex(call.payload);
    }
    const std::vector<DecodedField> fields =
        decodePayload(call.module, call.property, call.payload);
    for (size_t i = 0; i < fields.size(); ++i) {
        line << (i == 0 ? "  " : " ") << fields[i].name << '=' << fields[i].text;
    }
    line << "  -> " << statusName(call.status);
    return line.str();
}

nlohmann::ordered_json traceObject(const PropertyCall &call, size_t number) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const DecodedField &field : decodePayload(call.module, call.property, call.payload)) {
        // Fields are keyed by name, so names must differ within a payload or the later value
        // replaces the earlier. Numbers stay JSON numbers; the rest go out as text.
        fields[field.name] = field.isNumber ? nlohmann::ordered_json(field.number)
                                            : nlohmann::ordered_json(field.text);
    }
    return {{"type", "call"},
            {"call", number},
            {"direction", call.isWrite ? "set" : "get"},
            {"module", call.module},
            {"moduleName", moduleName(call.module)},
            {"property", call.property},
            {"propertyName", propertyName(call)},
            {"size", call.size},
            {"payload", plainHex(call.payload)},
            {"fields", fields},
            {"status", call.status},
            {"statusName", statusName(call.status)}};
}

} // namespace refhost
