// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/read_engine.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/status_names.h"
#include "trace/property_trace.h"

namespace refhost {
namespace {

// The reads one --get asks for: one index, or each index that --dump reads.
void addReads(const PropertyDescription &description, const PropertyRequest *request,
              std::vector<EngineRead> *reads) {
    if (request != nullptr && request->hasIndex) {
        reads->push_back({&description, request->index});
        return;
    }
    for (uint32_t index : indexesToRead(description)) {
        reads->push_back({&description, index});
    }
}

} // namespace

// A failed read fills no payload, nor does one that --fail answered: its
// index is shown on its own, so that one can tell which channel did not answer.
std::string readLine(uint32_t module, const PropertyDescription &description, uint32_t index,
                     const PropertyRead &read, bool injected) {
    std::string line =
        propertyValueText(module, description.property, description.size, read.payload);
    if (read.status == StatusOk && !injected) {
        return line;
    }
    if (isIndexed(description)) {
        line += std::string("  ") + indexName(description) + "=" + std::to_string(index);
    }
    return line + "  -> " + statusName(read.status) + (injected ? " (injected)" : "");
}

std::string readObject(uint32_t module, const PropertyDescription &description, uint32_t index,
                       const PropertyRead &read, bool injected) {
    nlohmann::ordered_json object = {{"type", "read"}};
    object.update(
        propertyValueObject(module, description.property, description.size, read.payload));
    if (isIndexed(description)) {
        object["index"] = index;
    }
    object["status"] = read.status;
    object["statusName"] = statusName(read.status);
    object["injected"] = injected;
    return object.dump();
}

std::vector<EngineRead> getReads(const HostSettings &host) {
    std::vector<EngineRead> reads;
    for (const PropertyRequest &request : host.reads) {
        addReads(*findPropertyNumber(request.property), &request, &reads);
    }
    return reads;
}

std::vector<EngineRead> dumpReads() {
    std::vector<EngineRead> reads;
    for (const PropertyDescription &description : propertyCatalog()) {
        addReads(description, nullptr, &reads);
    }
    return reads;
}

} // namespace refhost
