// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/property_trace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iomanip>
#include <sstream>

#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/hex_text.h"
#include "common/injected_failure.h"
#include "trace/compact_lines.h"
#include "trace/output_failure.h"

namespace refhost {
namespace {

// Stands between Apply and the next access layer: access() hands out two static functions with the
// TracedAccess object as their context, and tracedAccessOf casts it back. Each call goes to next_,
// then record() adds the notes, stores it in calls_ and, when there is a live stream, prints it at
// once. After failed() has filled failure_, both functions answer without calling next_. The
// remaining functions turn a recorded call into a text line or a JSON object, and both forms get
// their fields from decodePayload.
TracedAccess &tracedAccessOf(uintptr_t context) {
    return *reinterpret_cast<TracedAccess *>(context);
}

// Hex digits in groups of four bytes, the width of most payload members.
std::string groupedHex(const Bytes &payload) {
    std::ostringstream text;
    text << std::hex << std::setfill('0');
    // Bytes 01 00 00 00 ff become "01000000 ff".
    for (size_t i = 0; i < payload.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            text << ' ';
        }
        // The width is set for each byte because it lapses after one output, and the cast makes
        // the byte print as a number, not as a character.
        text << std::setw(2) << static_cast<unsigned>(payload[i]);
    }
    return text.str();
}

// Columns of the text trace are at least this far apart, so that
// awk -F '  +' splits them; a column's own words are one space apart.
const char columnGap[] = "  ";

// The widths of the text trace's columns: as wide as the catalogue's longest
// module name, property number and property name, so that a long name never
// runs into its size (SPDIF 16-bit downsample[1]).
struct TraceColumns {
    size_t module = 0;
    size_t property = 0;
    size_t name = 0;
};

const TraceColumns &traceColumns() {
    // Measured on the first call only; later calls return the same widths.
    static const TraceColumns columns = [] {
        TraceColumns widths;
        for (const PropertyDescription &description : propertyCatalog()) {
            widths.module =
                std::max(widths.module, moduleName(moduleOfProperty(description, 0)).size());
            widths.property =
                std::max(widths.property, std::to_string(description.property).size());
            widths.name = std::max(widths.name, std::strlen(description.name));
        }
        return widths;
    }();
    return columns;
}

// text, filled with spaces to width, and the gap to the next column.
std::string padded(const std::string &text, size_t width) {
    // min keeps the unsigned subtraction from wrapping: width 5 with 8 characters of text gives 5
    // - 5 = 0 spaces, where 5 - 8 would ask for a huge string.
    return text + std::string(width - std::min(width, text.size()), ' ') + columnGap;
}

} // namespace

OutportsAudioPropertyAccess TracedAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &TracedAccess::setProperty,
            &TracedAccess::getProperty};
}

// Both functions catch everything: an exception must not unwind through
// Apply's frames, which are C.
Status TracedAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                 const void *value, uint32_t size) noexcept {
    TracedAccess &self = tracedAccessOf(context);
    // A first character other than NUL is the mark of failure, which is why failed() never stores
    // an empty text.
    if (self.failure_[0] != '\0') {
        return StatusBadParameter;
    }
    try {
        const auto *bytes = static_cast<const uint8_t *>(value);
        // Without --timing the clock is not read; the 0 is a filler that timeSince ignores.
        const uint64_t start = self.notes_.timing ? steadyMicroseconds() : 0;
        const Status status =
            self.next_.setProperty(self.next_.context, module, property, value, size);
        // By now the layer below has handled the write, so if recording throws, the caller gets
        // StatusBadParameter for a write that was passed on. The duration is taken before record()
        // starts and so leaves out the printing.
        self.record({true, module, property, size, Bytes(bytes, bytes + size), status},
                    self.timeSince(start));
        return status;
    } catch (const std::exception &error) {
        return self.failed(error.what());
    } catch (...) {
        return self.failed("an unknown exception");
    }
}

Status TracedAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                                 uint32_t size) noexcept {
    TracedAccess &self = tracedAccessOf(context);
    if (self.failure_[0] != '\0') {
        return StatusBadParameter;
    }
    try {
        auto *bytes = static_cast<uint8_t *>(value);
        const uint64_t start = self.notes_.timing ? steadyMicroseconds() : 0;
        const Status status =
            self.next_.getProperty(self.next_.context, module, property, value, size);
        // The buffer is copied only after StatusOk, since a failed read may have left it unfilled.
        Bytes filled = status == StatusOk ? Bytes(bytes, bytes + size) : Bytes();
        self.record({false, module, property, size, std::move(filled), status},
                    self.timeSince(start));
        return status;
    } catch (const std::exception &error) {
        return self.failed(error.what());
    } catch (...) {
        return self.failed("an unknown exception");
    }
}

std::optional<uint64_t> TracedAccess::timeSince(uint64_t start) const {
    return notes_.timing ? std::optional<uint64_t>(steadyMicroseconds() - start) : std::nullopt;
}

void TracedAccess::record(PropertyCall call, std::optional<uint64_t> microseconds) {
    call.microseconds = microseconds;
    // Both layers are asked about their last call, so this must happen before another call passes
    // through them.
    call.injected = notes_.faults != nullptr && notes_.faults->lastCallInjected();
    call.interrupted =
        notes_.interruptions != nullptr && notes_.interruptions->lastCallInterrupted();
    // A read answered with StatusOk by one of these layers arrives with the caller's buffer as its
    // payload, which is dropped here. A write keeps its payload, as that is what was sent.
    if ((call.injected || call.interrupted) && !call.isWrite) {
        call.payload.clear(); // nothing was read, whatever the status
    }
    // --verify's reads are none of Apply's, and have no stage.
    call.verifyRead = verifying_;
    if (notes_.reasons != nullptr && !verifying_) {
        call.reason = notes_.reasons->next(call.module, call.property, call.isWrite);
    }
    // Stored before it is printed, so that calls_.size() below is this call's number, 1 for the
    // first. call is moved from here, hence the use of calls_.back() afterwards.
    calls_.push_back(std::move(call));
    if (live_.out == nullptr) {
        return;
    }
    const PropertyCall &last = calls_.back();
    *live_.out << (live_.json      ? traceObject(last, calls_.size()).dump()
                   : live_.compact ? compactTraceLine(last)
                                   : traceLine(last))
               << '\n'
               << std::flush;
    // A reader that went away fails this write, not the run: Apply goes on.
    noteOutputFailure();
}

Status TracedAccess::failed(const char *why) noexcept {
    // Longer text is cut to the 127 characters that fit before the terminating NUL.
    std::snprintf(failure_, sizeof failure_, "%s", why[0] != '\0' ? why : "no reason given");
    return StatusBadParameter;
}

std::string propertyValueText(uint32_t module, uint32_t property, uint32_t size,
                              const Bytes &payload) {
    const TraceColumns &columns = traceColumns();
    const PropertyDescription *description = findProperty(module, property);
    const std::string number = std::to_string(property);
    std::string line =
        padded(moduleName(module), columns.module) +
        std::string(columns.property - std::min(columns.property, number.size()), ' ') + number +
        columnGap + padded(description != nullptr ? description->name : "?", columns.name) + '[' +
        std::to_string(size) + ']';
    if (!payload.empty()) {
        line += columnGap + groupedHex(payload);
    }
    const std::vector<DecodedField> fields = decodePayload(module, property, payload);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Only the first field opens a new column; the others follow after one space, so that all
        // fields stay one column for a splitter.
        line += (i == 0 ? columnGap : " ") + fields[i].name + '=' + fields[i].text;
    }
    return line;
}

nlohmann::ordered_json propertyValueObject(uint32_t module, uint32_t property, uint32_t size,
                                           const Bytes &payload, bool hideAddresses) {
    const PropertyDescription *description = findProperty(module, property);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const DecodedField &field : decodePayload(module, property, payload)) {
        // The address test comes first, so a hidden address never shows its number, even if the
        // field is marked as one too.
        fields[field.name] = field.isAddress && hideAddresses ? nlohmann::ordered_json("address")
                             : field.isNumber                 ? nlohmann::ordered_json(field.number)
                                                              : nlohmann::ordered_json(field.text);
        // Beside the number, as status and statusName are.
        if (field.isEnumerated) {
            fields[field.name + "Name"] = field.symbol;
        }
    }
    // The hex needs hiding as well as the field, or the address could still be read from the
    // payload.
    const Bytes shown = hideAddresses ? withoutAddresses(module, property, payload) : payload;
    return {
        {"module", module},     {"moduleName", moduleName(module)},
        {"property", property}, {"propertyName", description != nullptr ? description->name : "?"},
        {"size", size},         {"payload", hexOf(shown)},
        {"fields", fields}};
}

uint64_t steadyMicroseconds() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

std::string reasonText(const CallReason &reason) {
    if (reason.stage == 0) {
        return "";
    }
    std::string text = "stage " + std::to_string(reason.stage);
    // everyApply wins over givenBy: the options are not listed for such a call.
    if (reason.everyApply) {
        return text + " on every Apply";
    }
    // Options "-A" and "-B" at stage 4 give "stage 4 by -A -B"; with none given the text stays
    // "stage 4".
    for (size_t i = 0; i < reason.givenBy.size(); ++i) {
        text += (i == 0 ? " by " : " ") + reason.givenBy[i];
    }
    return text;
}

std::string traceLine(const PropertyCall &call) {
    const std::string reason = reasonText(call.reason);
    // The marks "(injected)" and "(interrupted)" follow the status after one space and stay in its
    // column, while the verify mark, the reason and the duration each open a column of their own.
    // The absent ones leave no gap, so a column's position after the status depends on the call.
    return std::string(callName(call.isWrite)) + columnGap +
           propertyValueText(call.module, call.property, call.size, call.payload) + columnGap +
           "-> " + statusName(call.status) + (call.injected ? " (injected)" : "") +
           (call.interrupted ? " (interrupted)" : "") +
           (call.verifyRead ? std::string(columnGap) + "(verify)" : "") +
           (reason.empty() ? "" : columnGap + reason) +
           (call.microseconds ? columnGap + std::to_string(*call.microseconds) + " us" : "");
}

nlohmann::ordered_json traceObject(const PropertyCall &call, size_t number) {
    nlohmann::ordered_json object = {
        {"type", "call"}, {"call", number}, {"direction", callName(call.isWrite)}};
    // update() adds the value's members after type, call and direction, since ordered_json keeps
    // the order of insertion.
    object.update(propertyValueObject(call.module, call.property, call.size, call.payload, true));
    object["status"] = call.status;
    object["statusName"] = statusName(call.status);
    object["injected"] = call.injected;
    // Unlike "injected", which is written for every call, "interrupted" and "verify" appear only
    // when true, so a reader must take their absence as false.
    if (call.interrupted) {
        object["interrupted"] = true;
    }
    if (call.verifyRead) {
        object["verify"] = true;
    }
    if (call.reason.stage != 0) {
        object["stage"] = call.reason.stage;
        object["everyApply"] = call.reason.everyApply;
        object["givenBy"] = call.reason.givenBy;
    }
    // This tests whether a duration is present, not its value: a call timed at 0 microseconds
    // still gets the member.
    if (call.microseconds) {
        object["microseconds"] = *call.microseconds;
    }
    return object;
}

} // namespace refhost
