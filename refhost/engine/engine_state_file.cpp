// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/engine_state_file.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "catalog/property_catalog.h"
#include "common/hex_text.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

using nlohmann::json;

// Module and property keys: plain decimal, within 32 bits, and in the one
// form the tool writes, so that "27" and "0027" cannot both name module 27 and
// one of them be dropped without a word.
bool numberOfKey(const std::string &key, uint32_t *number) {
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != key.npos ||
        (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    const unsigned long long value = std::stoull(key);
    if (value > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

size_t lineOfOffset(const std::string &text, size_t offset) {
    const size_t end = offset < text.size() ? offset : text.size();
    size_t line = 1;
    for (size_t i = 0; i < end; ++i) {
        line += text[i] == '\n' ? 1 : 0;
    }
    return line;
}

// The line of the entry a JSON pointer names: the parsed document keeps no
// positions, so each key of the pointer is looked for, as a quoted text,
// after the one before it. Good for the files this tool writes and for hand
// edits of them; 0 when a key is not found.
size_t lineOfPointer(const std::string &text, const std::string &pointer) {
    size_t at = 0;
    size_t start = 1;
    while (start <= pointer.size()) {
        const size_t end = std::min(pointer.find('/', start), pointer.size());
        const size_t found = text.find("\"" + pointer.substr(start, end - start) + "\"", at);
        if (found == std::string::npos) {
            return 0;
        }
        at = found;
        start = end + 1;
    }
    return lineOfOffset(text, at);
}

struct StateText {
    const std::string &path;
    const std::string &text;
};

[[noreturn]] void refuseEntry(const StateText &state, const std::string &pointer,
                              const std::string &why) {
    const size_t line = lineOfPointer(state.text, pointer);
    throw Refusal("state file " + quoted(state.path) + ": " +
                  (line != 0 ? "line " + std::to_string(line) + ": " : "") + escaped(pointer) +
                  ": " + why);
}

// A payload of a size that Apply never sends would only make the engine
// answer the next read with StatusBadParameter.
std::string wrongSize(uint32_t module, uint32_t property, const Bytes &bytes) {
    const PropertyDescription *description = findProperty(module, property);
    if (description == nullptr || description->size == bytes.size()) {
        return "";
    }
    return std::to_string(bytes.size()) + " bytes; property " + std::to_string(property) + " (" +
           description->name + ") has " + std::to_string(description->size);
}

std::map<uint32_t, Bytes> propertiesFromJson(const json &properties, uint32_t module,
                                             const StateText &state, const std::string &pointer) {
    if (!properties.is_object()) {
        refuseEntry(state, pointer, "expected an object of properties");
    }
    std::map<uint32_t, Bytes> values;
    for (const auto &[key, payload] : properties.items()) {
        uint32_t property = 0;
        Bytes bytes;
        if (!numberOfKey(key, &property)) {
            refuseEntry(state, pointer + "/" + key, "not a property number");
        }
        if (!payload.is_string() || !bytesFromHex(payload.get<std::string>(), &bytes)) {
            refuseEntry(state, pointer + "/" + key, "expected a text of hex byte pairs");
        }
        const std::string sizeProblem = wrongSize(module, property, bytes);
        if (!sizeProblem.empty()) {
            refuseEntry(state, pointer + "/" + key, sizeProblem);
        }
        values[property] = bytes;
    }
    return values;
}

} // namespace

std::string engineStateToJson(const PropertyStore &values) {
    json modules = json::object();
    for (const auto &[module, properties] : values) {
        json entries = json::object();
        for (const auto &[property, bytes] : properties) {
            entries[std::to_string(property)] = hexOf(bytes);
        }
        modules[std::to_string(module)] = entries;
    }
    return json{{"modules", modules}}.dump(2) + "\n";
}

PropertyStore engineStateFromJson(const std::string &text, const std::string &path) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error &error) {
        throw Refusal("state file " + quoted(path) + ": line " +
                      std::to_string(lineOfOffset(text, error.byte - 1)) + ": not valid JSON");
    }
    const StateText state{path, text};
    if (!document.is_object() || !document.contains("modules") ||
        !document["modules"].is_object()) {
        refuseEntry(state, "/modules", "expected an object of modules");
    }
    PropertyStore values;
    for (const auto &[key, properties] : document["modules"].items()) {
        uint32_t module = 0;
        if (!numberOfKey(key, &module)) {
            refuseEntry(state, "/modules/" + key, "not a module number");
        }
        values[module] = propertiesFromJson(properties, module, state, "/modules/" + key);
    }
    return values;
}

} // namespace refhost
