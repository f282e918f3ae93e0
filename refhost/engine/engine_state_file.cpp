// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/engine_state_file.h"

#include <limits>
#include <optional>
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

// Every member that the loader reads, with its type; the keys of modules,
// properties and indexes are numbers in the one form the tool writes, so that
// "27" and "0027" cannot both name module 27 and one of them be dropped
// without a word. Any other top-level member was written by a newer tool.
const JsonSchema &stateSchema() {
    static const JsonSchema schema = {
        objectMember("/modules", true, "a module number", "an object of modules"),
        objectMember("/modules/*", false, "a property number", "an object of properties"),
        hexBytesMember("/modules/*/*"),
        objectMember("/perIndex", false, "a module number", "an object of modules"),
        objectMember("/perIndex/*", false, "a property number", "an object of properties"),
        objectMember("/perIndex/*/*", false, "an index", "an object of indexes"),
        hexBytesMember("/perIndex/*/*/*"),
    };
    return schema;
}

uint32_t numberOf(const std::string &key) {
    uint32_t number = 0;
    numberOfKey(key, &number); // checked by stateSchema
    return number;
}

Bytes bytesOf(const json &payload) {
    Bytes bytes;
    bytesFromHex(payload.get<std::string>(), &bytes); // checked by stateSchema
    return bytes;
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

// The engine modules one more Apply could leave in the state: those it holds,
// and the one that run configures (runEngine), when there is one. A state
// that holds none, read without a run, counts the one that saves the longest
// (the highest, whose module key is at least as long as any other's).
std::vector<uint32_t> enginesAfterOneMoreRun(const PropertyStore &values,
                                             std::optional<uint32_t> runEngine) {
    std::vector<uint32_t> engines;
    for (const auto &entry : values.lastWrites) {
        if (isEngineModule(entry.first)) {
            engines.push_back(entry.first);
        }
    }
    if (runEngine && values.lastWrites.count(*runEngine) == 0) {
        engines.push_back(*runEngine);
    }
    if (engines.empty()) {
        engines.push_back(engineModuleIdOf(lastEngine));
    }
    return engines;
}

// The state as one more Apply could leave it: an entry of every property
// Apply can touch, on each engine module of enginesAfterOneMoreRun and on the
// GPIO and clock modules. An entry of a known property has that property's
// size already, so a state saved from this one has no larger a form than this
// one: it loads again. Each indexed property is filled up to the most indexes
// the engine keeps, with the longest keys: runs after runs may add new GPIOs,
// and the state at that bound is the largest that any of them can save.
PropertyStore withAllApplyMayAdd(PropertyStore values, std::optional<uint32_t> runEngine) {
    const std::vector<uint32_t> engines = enginesAfterOneMoreRun(values, runEngine);
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const uint32_t module :
             description.onEngine ? engines : std::vector<uint32_t>{description.moduleId}) {
            values.lastWrites[module].emplace(description.property, Bytes(description.size));
            if (!isIndexed(description)) {
                continue;
            }
            auto &indexes = values.perIndex[module][description.property];
            for (uint32_t key = std::numeric_limits<uint32_t>::max();
                 indexes.size() < mostIndexesKept; --key) {
                indexes.emplace(key, Bytes(description.size));
            }
        }
    }
    return values;
}

size_t savedSizeAfterOneMoreRun(const PropertyStore &values, std::optional<uint32_t> runEngine) {
    return engineStateToJson(withAllApplyMayAdd(values, runEngine)).size();
}

void refuseOverTheLimit(size_t saved, const std::string &path) {
    if (saved > largestFile) {
        throw Refusal("state file " + quoted(path) + ": saved again it could take " +
                      std::to_string(saved) + " bytes, more than a state file may hold (" +
                      std::to_string(largestFile) + ")");
    }
}

// What the tool saves it must load again: a state whose saved form, with what
// Apply may add, would be over the reader's limit is refused now, before
// anything is applied, rather than lost when its save is refused after Apply.
void checkSavedSize(const PropertyStore &values, const std::string &path) {
    refuseOverTheLimit(savedSizeAfterOneMoreRun(values, std::nullopt), path);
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
    std::map<uint32_t, Bytes> values;
    for (const auto &[key, payload] : properties.items()) {
        const uint32_t property = numberOf(key);
        const Bytes bytes = bytesOf(payload);
        const std::string sizeProblem = wrongSize(module, property, bytes);
        if (!sizeProblem.empty()) {
            refuseEntry(state, pointer + "/" + key, sizeProblem);
        }
        values[property] = bytes;
    }
    return values;
}

// perIndex: {"MODULE": {"PROPERTY": {"INDEX": "payload"}}}, for properties
// whose payload names its own index; each payload names the index it is under.
std::map<uint32_t, Bytes> indexesFromJson(const json &indexes, const PropertyDescription &property,
                                          const StateText &state, const std::string &pointer) {
    if (indexes.size() > mostIndexesKept) {
        refuseEntry(state, pointer,
                    std::to_string(indexes.size()) + " indexes; the engine keeps at most " +
                        std::to_string(mostIndexesKept));
    }
    std::map<uint32_t, Bytes> values;
    for (const auto &[key, payload] : indexes.items()) {
        const uint32_t index = numberOf(key);
        const Bytes bytes = bytesOf(payload);
        if (bytes.size() != property.size) {
            refuseEntry(state, pointer + "/" + key,
                        std::to_string(bytes.size()) + " bytes; property " +
                            std::to_string(property.property) + " (" + property.name + ") has " +
                            std::to_string(property.size));
        }
        if (indexOfPayload(property, bytes.data()) != index) {
            refuseEntry(state, pointer + "/" + key,
                        std::string("the payload names ") + indexName(property) + " " +
                            std::to_string(indexOfPayload(property, bytes.data())));
        }
        values[index] = bytes;
    }
    return values;
}

IndexedValues perIndexFromJson(const json &member, const StateText &state) {
    IndexedValues values;
    for (const auto &[moduleKey, properties] : member.items()) {
        const std::string modulePointer = "/perIndex/" + moduleKey;
        const uint32_t module = numberOf(moduleKey);
        for (const auto &[propertyKey, indexes] : properties.items()) {
            const std::string pointer = modulePointer + "/" + propertyKey;
            const uint32_t property = numberOf(propertyKey);
            const PropertyDescription *description = findProperty(module, property);
            if (description == nullptr || !isIndexed(*description)) {
                refuseEntry(state, pointer,
                            "no property of " + moduleName(module) +
                                " that keeps a value per index");
            }
            values[module][property] = indexesFromJson(indexes, *description, state, pointer);
        }
    }
    return values;
}

// A state file with a top-level member that this tool does not know was
// written by a newer tool: a save would drop the member.
void checkAllMembersKnown(const StateText &state) {
    const std::vector<std::string> unknown = unknownMembers(state.document, stateSchema());
    if (!unknown.empty()) {
        refuseEntry(state, "/" + unknown.front(),
                    "a member that this version does not know, from a newer one; saving the "
                    "state would drop it, so --state does not rewrite the file (--show-state, "
                    "--get and --dump read it)");
    }
}

// The tool saves an indexed property's last write both under "modules" and
// under its index: a file in which the two disagree was edited, and which of
// them the engine held is not known.
void checkLastWritesAmongIndexes(const PropertyStore &values, const StateText &state) {
    for (const auto &[module, properties] : values.perIndex) {
        for (const auto &[property, indexes] : properties) {
            const std::string pointer =
                "/perIndex/" + std::to_string(module) + "/" + std::to_string(property);
            const auto lastWrites = values.lastWrites.find(module);
            if (lastWrites == values.lastWrites.end() || lastWrites->second.count(property) == 0) {
                refuseEntry(state, pointer, "no last write of the property under /modules");
            }
            const Bytes &lastWrite = lastWrites->second.at(property);
            const PropertyDescription &description = *findProperty(module, property);
            const auto index = indexes.find(indexOfPayload(description, lastWrite.data()));
            if (index == indexes.end() || index->second != lastWrite) {
                refuseEntry(state, pointer,
                            "the last write under /modules is not among the indexes");
            }
        }
    }
}

} // namespace

size_t largestSaveOf(const PropertyStore &values, int32_t runEngine, const std::string &path) {
    const size_t saved = savedSizeAfterOneMoreRun(values, engineModuleIdOf(runEngine));
    refuseOverTheLimit(saved, path);
    return saved;
}

std::string engineStateToJson(const PropertyStore &values) {
    json modules = json::object();
    for (const auto &[module, properties] : values.lastWrites) {
        json entries = json::object();
        for (const auto &[property, bytes] : properties) {
            entries[std::to_string(property)] = hexOf(bytes);
        }
        modules[std::to_string(module)] = entries;
    }
    json document = {{"modules", modules}};
    // Beside "modules", which keeps each property's last write, so that a
    // tool that knows no per-index values still loads the file.
    json perIndex = json::object();
    for (const auto &[module, properties] : values.perIndex) {
        for (const auto &[property, indexes] : properties) {
            json entries = json::object();
            for (const auto &[index, bytes] : indexes) {
                entries[std::to_string(index)] = hexOf(bytes);
            }
            perIndex[std::to_string(module)][std::to_string(property)] = entries;
        }
    }
    if (!perIndex.empty()) {
        document["perIndex"] = perIndex;
    }
    return document.dump(2) + "\n";
}

PropertyStore engineStateFromJson(const std::string &text, const std::string &path, StateUse use) {
    const JsonDocument loaded = loadJson(text, path);
    const json &document = loaded.value;
    const StateText state{path, loaded};
    if (!document.is_object()) {
        refuseEntry(state, "/modules", "expected an object of modules");
    }
    checkMembers(loaded, stateSchema(), path);
    if (use == StateUse::Rewrite) {
        checkAllMembersKnown(state);
    }
    PropertyStore values;
    for (const auto &[key, properties] : document.at("modules").items()) {
        const uint32_t module = numberOf(key);
        values.lastWrites[module] =
            propertiesFromJson(properties, module, state, "/modules/" + key);
    }
    if (document.contains("perIndex")) {
        values.perIndex = perIndexFromJson(document.at("perIndex"), state);
        checkLastWritesAmongIndexes(values, state);
    }
    checkSavedSize(values, path);
    return values;
}

} // namespace refhost
