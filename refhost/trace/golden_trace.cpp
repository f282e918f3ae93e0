// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/golden_trace.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "catalog/property_catalog.h"
#include "catalog/status_names.h"
#include "common/exit_status.h"
#include "common/hex_text.h"
#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/json_document.h"

namespace refhost {
namespace {

using nlohmann::json;

struct GoldenLine {
    const std::string &path;
    size_t number;
};

[[noreturn]] void refuse(const GoldenLine &line, const std::string &why) {
    throw Refusal(lineMessage(line.path, line.number, why));
}

uint32_t wordMember(const json &object, const char *name, const GoldenLine &line) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_unsigned() ||
        found->get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
        refuse(line, std::string("\"") + name + "\" is not a 32-bit unsigned number");
    }
    return found->get<uint32_t>();
}

PropertyCall callOf(const json &object, const GoldenLine &line) {
    PropertyCall call{};
    const auto direction = object.find("direction");
    if (direction == object.end() || (*direction != "set" && *direction != "get")) {
        refuse(line, "\"direction\" is neither \"set\" nor \"get\"");
    }
    call.isWrite = *direction == "set";
    call.module = wordMember(object, "module", line);
    call.property = wordMember(object, "property", line);
    call.size = wordMember(object, "size", line);
    call.status = wordMember(object, "status", line);
    const auto payload = object.find("payload");
    if (payload == object.end() || !payload->is_string() ||
        !bytesFromHex(payload->get<std::string>(), &call.payload)) {
        refuse(line, "\"payload\" is not a text of hex byte pairs");
    }
    // A failed read returns nothing; every other call carries size bytes.
    if (call.payload.size() != call.size && !(call.payload.empty() && !call.isWrite)) {
        refuse(line, "\"payload\" does not hold \"size\" bytes");
    }
    return call;
}

void takeLine(const std::string &text, const GoldenLine &line, bool *hasResult,
              GoldenTrace *golden) {
    const json object = loadJson(text, line.path, line.number).value;
    if (!object.is_object()) {
        refuse(line, "not a JSON object");
    }
    if (*hasResult) {
        refuse(line, "nothing may follow the result line");
    }
    const auto type = object.find("type");
    if (type != object.end() && *type == "call") {
        golden->calls.push_back(callOf(object, line));
    } else if (type != object.end() && *type == "result") {
        golden->result = wordMember(object, "status", line);
        *hasResult = true;
    } else {
        refuse(line, "\"type\" is neither \"call\" nor \"result\"");
    }
}

// The payload without its addresses: the coefficient table that 4211 points
// to lies wherever the loader put the library, a new place in every run.
Bytes comparablePayload(const PropertyCall &call) {
    Bytes bytes = call.payload;
    const PropertyDescription *description = findProperty(call.module, call.property);
    if (description == nullptr || bytes.size() != description->size) {
        return bytes;
    }
    for (const PayloadField &field : description->fields) {
        if (field.format == FieldFormat::Address) {
            std::fill_n(bytes.begin() + field.offset, field.size, 0);
        }
    }
    return bytes;
}

bool sameCall(const PropertyCall &a, const PropertyCall &b) {
    return a.isWrite == b.isWrite && a.module == b.module && a.property == b.property &&
           a.size == b.size && comparablePayload(a) == comparablePayload(b) && a.status == b.status;
}

std::string resultText(Status status) {
    return statusName(status) + " (" + std::to_string(status) + ")";
}

} // namespace

GoldenTrace goldenTraceFromText(const std::string &text, const std::string &path) {
    GoldenTrace golden;
    golden.path = path;
    bool hasResult = false;
    size_t number = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            takeLine(line, {path, number}, &hasResult, &golden);
        }
    }
    if (!hasResult) {
        refuse({path, number + 1}, "no result line");
    }
    return golden;
}

GoldenTrace loadGoldenTrace(const std::string &path) {
    return goldenTraceFromText(readWholeFile(path, "golden file " + quoted(path)), path);
}

bool compareWithGolden(std::ostream &out, const GoldenTrace &golden,
                       const std::vector<PropertyCall> &calls, Status result) {
    const size_t count = std::max(golden.calls.size(), calls.size());
    size_t differing = 0;
    size_t first = count;
    for (size_t i = 0; i < count; ++i) {
        const bool same =
            i < golden.calls.size() && i < calls.size() && sameCall(golden.calls[i], calls[i]);
        if (!same) {
            first = std::min(first, i);
            ++differing;
        }
    }
    const bool sameResult = golden.result == result;
    if (differing == 0 && sameResult) {
        out << "same as " << quoted(golden.path) << ": " << calls.size() << " calls, result "
            << resultText(result) << '\n';
        return true;
    }
    if (differing != 0) {
        const auto shown = [first](const std::vector<PropertyCall> &side) {
            return first < side.size() ? traceLine(side[first]) : std::string("(no call)");
        };
        out << "call " << first + 1 << " differs from " << quoted(golden.path) << ":\n"
            << "  expected: " << shown(golden.calls) << '\n'
            << "  actual:   " << shown(calls) << '\n';
    }
    if (!sameResult) {
        out << "result differs from " << quoted(golden.path) << ":\n"
            << "  expected: " << resultText(golden.result) << '\n'
            << "  actual:   " << resultText(result) << '\n';
    }
    out << differing << " of " << count << " calls differ" << (sameResult ? "" : ", and the result")
        << '\n';
    return false;
}

int reportComparison(const GoldenTrace &golden, const ApplyOutcome &apply,
                     const SaveOutcome &save) {
    const bool same = compareWithGolden(std::cout, golden, apply.calls, apply.result);
    std::cout.flush();
    if (!save.failure.empty()) {
        std::cerr << "outports-audio: " << save.failure << '\n';
        return exitNotSaved;
    }
    return same ? exitSuccess : exitFailure;
}

} // namespace refhost
