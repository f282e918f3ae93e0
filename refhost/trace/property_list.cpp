// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/property_list.h"

#include <iomanip>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/property_catalog.h"
#include "common/injected_failure.h"

namespace refhost {
namespace {

// Prints the property catalogue, as a table with one row per group of uses or as one JSON object
// per line. The table merges uses through groupedUses, while propertyObject lists each use on its
// own. Both forms take the module from moduleOf, which puts engineModule in place of the
// catalogue's module id for a property on the engine.
uint32_t moduleOf(const PropertyDescription &description, uint32_t engineModule) {
    return description.onEngine ? engineModule : description.moduleId;
}

// Uses that share direction and status rule, with their stages: "3,19,26".
struct UseGroup {
    std::string stages;
    bool isWrite;
    StatusRule rule;
};

// Groups stand in the order of their first use. A write at stage 3, a read at 5 and a write at 19
// with the first write's rule give "3,19" for the writes, then "5" for the read.
std::vector<UseGroup> groupedUses(const PropertyDescription &description) {
    std::vector<UseGroup> groups;
    for (const PropertyUse &use : description.uses) {
        const std::string stage = std::to_string(use.stage);
        bool merged = false;
        // At most one group can match, since a new one is added only when no group has this
        // direction and rule.
        for (UseGroup &group : groups) {
            if (group.isWrite == use.isWrite && group.rule == use.rule) {
                group.stages += "," + stage;
                merged = true;
            }
        }
        if (!merged) {
            groups.push_back({stage, use.isWrite, use.rule});
        }
    }
    return groups;
}

void printTable(std::ostream &out, uint32_t engineModule) {
    out << std::left << "property  " << std::setw(17) << "module" << std::setw(24) << "name"
        << "size  " << std::setw(9) << "stages"
        << "call  status\n";
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const UseGroup &group : groupedUses(description)) {
            // Each width repeats its heading's: 8 for the number plus two spaces equals "property
            // ". setw holds for the next item only and cuts nothing, so longer text pushes the
            // rest of its row to the right; left and right stay in force until changed.
            out << std::right << std::setw(8) << description.property << "  " << std::left
                << std::setw(17) << moduleName(moduleOf(description, engineModule)) << std::setw(24)
                << description.name << std::right << std::setw(4) << description.size << "  "
                << std::left << std::setw(9) << group.stages << std::setw(6)
                << callName(group.isWrite) << statusRuleText(group.rule) << '\n';
        }
    }
}

nlohmann::ordered_json propertyObject(const PropertyDescription &description,
                                      uint32_t engineModule) {
    // Made an array explicitly, so that a property without uses prints [] and not null.
    nlohmann::ordered_json uses = nlohmann::ordered_json::array();
    for (const PropertyUse &use : description.uses) {
        uses.push_back({{"stage", use.stage},
                        {"direction", callName(use.isWrite)},
                        {"checked", statusRuleIsChecked(use.rule)},
                        {"statusRule", statusRuleText(use.rule)}});
    }
    const uint32_t module = moduleOf(description, engineModule);
    nlohmann::ordered_json object = {{"type", "property"},
                                     {"property", description.property},
                                     {"module", module},
                                     {"moduleName", moduleName(module)},
                                     {"name", description.name},
                                     {"size", description.size},
                                     {"uses", uses}};
    // What --get PROPERTY:INDEX takes, and the indexes --dump reads.
    if (isIndexed(description)) {
        object["index"] = {{"field", indexName(description)},
                           {"first", description.index.first},
                           {"count", description.index.count}};
    }
    return object;
}

} // namespace

void printPropertyList(std::ostream &out, uint32_t engineModule, bool json) {
    if (!json) {
        printTable(out, engineModule);
        return;
    }
    for (const PropertyDescription &description : propertyCatalog()) {
        // dump() without an indent puts the whole object on one line, as JSON Lines needs.
        out << propertyObject(description, engineModule).dump() << '\n';
    }
}

} // namespace refhost
