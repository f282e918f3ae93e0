// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/engine_state_file.h"

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/property_catalog.h"
#include "common/hex_text.h"
#include "common/text_escape.h"
#include "files/file_reader.h"
#include "files/json_document.h"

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

struct StateText {
    const std::string &path;
    const JsonDocument &document;
};

[[noreturn]] void refuseEntry(const StateText &state, const std::string &pointer,
                              const std::string &why) {
    throw Refusal(
        lineMessage(state.path, state.document.lineOf(pointer), escaped(pointer) + ": " + why));
}

// The state as one more Apply could leave it: an entry of every property
// Apply can touch, on each engine module the state holds (on one with the
// longest key when it holds none) and on the GPIO and clock modules. An entry
// of a known property has that property's size already, so a state saved from
// this one has no larger a form than this one: it loads again.
PropertyStore withAllApplyMayAdd(PropertyStore values) {
    std::vector<uint32_t> engines;
    for (const auto &entry : values) {
        if (isEngineModule(entry.first)) {
            engines.push_back(entry.first);
        }
    }
    if (engines.empty()) {
        engines.push_back(engineModuleIdOf(0xFF));
    }
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const uint32_t module :
             description.onEngine ? engines : std::vector<uint32_t>{description.moduleId}) {
            values[module].emplace(description.property, Bytes(description.size));
        }
    }
    return values;
}

// What the tool saves it must load again: a state whose saved form, with what
// Apply may add, would be over the reader's limit is refused now, before
// anything is applied, rather than lost when its save is refused after Apply.
void checkSavedSize(const PropertyStore &values, const std::string &path) {
    const size_t saved = engineStateToJson(withAllApplyMayAdd(values)).size();
    if (saved > largestFile) {
        throw Refusal("state file " + quoted(path) + ": saved again it could take " +
                      std::to_string(saved) + " bytes, more than a state file may hold (" +
                      std::to_string(largestFile) + ")");
    }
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
    const JsonDocument loaded = loadJson(text, path);
    const json &document = loaded.value;
    const StateText state{path, loaded};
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
    checkSavedSize(values, path);
    return values;
}

} // namespace refhost
