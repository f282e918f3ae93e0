// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/read_engine.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "actions/engine_choice.h"
#include "catalog/status_names.h"
#include "common/exit_status.h"
#include "engine/backend.h"
#include "engine/fault_injection.h"
#include "trace/compact_lines.h"
#include "trace/property_trace.h"

namespace refhost {
namespace {

struct Read {
    const PropertyDescription *description;
    uint32_t index;
};

// The reads one --get asks for: one index, or each index that --dump reads.
void addReads(const PropertyDescription &description, const PropertyRequest *request,
              std::vector<Read> *reads) {
    if (request != nullptr && request->hasIndex) {
        reads->push_back({&description, request->index});
        return;
    }
    for (uint32_t index : indexesToRead(description)) {
        reads->push_back({&description, index});
    }
}

// Reads through the chosen engine, --fail in front of it, and prints each
// read as it is answered. False when one answered other than StatusOk.
bool readAndPrint(const HostSettings &host, const std::vector<Read> &reads, int *exitStatus) {
    BackendChoice choice = backendChoiceOf(host);
    choice.readOnly = true;
    Backend backend(choice);
    FailingAccess failing(backend.access(), host.failures);
    const OutportsAudioPropertyAccess access = failing.access();
    bool allAnswered = true;
    for (const Read &read : reads) {
        const uint32_t module = moduleOfProperty(*read.description, host.engine);
        PropertyRead answer = readProperty(access, module, *read.description, read.index);
        allAnswered = allAnswered && answer.status == StatusOk;
        const bool injected = failing.lastCallInjected();
        if (injected) {
            answer.payload.clear(); // nothing was read, whatever the status
        }
        std::cout << (host.json
                          ? readObject(module, *read.description, read.index, answer, injected)
                      : host.compact
                          ? compactReadLine(module, *read.description, read.index, answer.status,
                                            answer.payload, injected)
                          : readLine(module, *read.description, read.index, answer, injected))
                  << '\n'
                  << std::flush;
    }
    try {
        backend.close();
    } catch (const BackendCloseError &error) {
        std::cerr << "outports-audio: " << error.what() << '\n';
        *exitStatus = exitNotSaved;
    }
    return allAnswered;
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

int getProperties(const HostSettings &host) {
    std::vector<Read> reads;
    for (const PropertyRequest &request : host.reads) {
        addReads(*findPropertyNumber(request.property), &request, &reads);
    }
    int exitStatus = exitSuccess;
    const bool allAnswered = readAndPrint(host, reads, &exitStatus);
    return allAnswered ? exitStatus : std::max(exitStatus, exitFailure);
}

int dumpProperties(const HostSettings &host) {
    std::vector<Read> reads;
    for (const PropertyDescription &description : propertyCatalog()) {
        addReads(description, nullptr, &reads);
    }
    int exitStatus = exitSuccess;
    readAndPrint(host, reads, &exitStatus);
    return exitStatus;
}

} // namespace refhost
