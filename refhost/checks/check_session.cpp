// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_session.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "catalog/status_names.h"

namespace refhost {
namespace {

// What fills a read's buffer before the engine answers: a value no payload
// of the catalogue is likely to hold in every byte.
constexpr uint8_t readPattern = 0xA5;

// The field of a payload that names its own index. A small table of the
// check's own until the catalogue says it.
struct IndexField {
    uint32_t property;
    const char *field;
};
const IndexField indexFields[] = {
    {4193, "channel"}, {4001, "gpio"}, {4389, "selector"}, {4397, "selector"}};

const PayloadField *indexFieldOf(uint32_t module, uint32_t property) {
    const PropertyDescription *description = findProperty(module, property);
    if (description == nullptr) {
        return nullptr;
    }
    for (const IndexField &row : indexFields) {
        if (row.property != property) {
            continue;
        }
        for (const PayloadField &field : description->fields) {
            if (std::strcmp(field.name, row.field) == 0) {
                return &field;
            }
        }
    }
    return nullptr;
}

// Passes each call on to the engine and keeps it with the engine's status.
class RecordingAccess {
  public:
    RecordingAccess(const OutportsAudioPropertyAccess &next, bool acceptWrites)
        : next_(next), acceptWrites_(acceptWrites) {}

    OutportsAudioPropertyAccess access() {
        return {reinterpret_cast<uintptr_t>(this), setProperty, getProperty};
    }
    std::vector<PropertyCall> calls;

  private:
    static RecordingAccess &self(uintptr_t context) {
        return *reinterpret_cast<RecordingAccess *>(context);
    }
    static Status setProperty(uintptr_t context, uint32_t module, uint32_t property,
                              const void *value, uint32_t size) {
        RecordingAccess &recorder = self(context);
        const Status status =
            recorder.next_.setProperty(recorder.next_.context, module, property, value, size);
        const auto *bytes = static_cast<const uint8_t *>(value);
        recorder.calls.push_back(
            {true, module, property, size, Bytes(bytes, bytes + size), status});
        return recorder.acceptWrites_ ? Status{StatusOk} : status;
    }
    static Status getProperty(uintptr_t context, uint32_t module, uint32_t property, void *value,
                              uint32_t size) {
        RecordingAccess &recorder = self(context);
        const Status status =
            recorder.next_.getProperty(recorder.next_.context, module, property, value, size);
        const auto *bytes = static_cast<const uint8_t *>(value);
        recorder.calls.push_back({false, module, property, size,
                                  status == StatusOk ? Bytes(bytes, bytes + size) : Bytes(),
                                  status});
        return status;
    }

    OutportsAudioPropertyAccess next_;
    bool acceptWrites_;
};

PropertyCall readInto(const OutportsAudioPropertyAccess &engine, uint32_t module, uint32_t property,
                      Bytes buffer) {
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    const Status status = engine.getProperty(engine.context, module, property, buffer.data(), size);
    return {false, module, property, size, status == StatusOk ? buffer : Bytes(), status};
}

} // namespace

AppliedLine applyReferenceLine(const OutportsAudioPropertyAccess &engine, const ReferenceLine &line,
                               bool acceptWrites) {
    OutportsAudioOptions options;
    std::vector<std::string> texts = line.args;
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        throw std::logic_error("the options record does not initialise");
    }
    const auto argc = static_cast<uint32_t>(argv.size());
    for (uint32_t i = 0; i < argc;) {
        if (OutportsAudioParseOptions(argc, argv.data(), &i, &options) != StatusOk) {
            throw std::logic_error(std::string("reference line ") + line.name + " does not parse");
        }
    }
    options.engineIndex = line.engine;
    RecordingAccess recorder(engine, acceptWrites);
    const OutportsAudioPropertyAccess access = recorder.access();
    const Status result = OutportsAudioApplyOptions(&access, &options);
    return {result, recorder.calls};
}

std::vector<PropertyCall> lastWrites(const std::vector<PropertyCall> &calls) {
    std::vector<PropertyCall> writes;
    for (const PropertyCall &call : calls) {
        if (!call.isWrite) {
            continue;
        }
        const auto same = std::find_if(writes.begin(), writes.end(), [&](const PropertyCall &kept) {
            return kept.module == call.module && kept.property == call.property;
        });
        if (same == writes.end()) {
            writes.push_back(call);
        } else {
            *same = call;
        }
    }
    return writes;
}

PropertyCall readLike(const OutportsAudioPropertyAccess &engine, const PropertyCall &written) {
    Bytes buffer(written.size, readPattern);
    const PayloadField *index = indexFieldOf(written.module, written.property);
    if (index != nullptr && index->offset + index->size <= written.payload.size()) {
        std::copy_n(written.payload.begin() + index->offset, index->size,
                    buffer.begin() + index->offset);
    }
    return readInto(engine, written.module, written.property, buffer);
}

PropertyCall readAt(const OutportsAudioPropertyAccess &engine, uint32_t module, uint32_t property,
                    uint32_t size) {
    return readInto(engine, module, property, Bytes(size, readPattern));
}

bool untouchedByRead(const PropertyCall &read) {
    return read.status == StatusOk && !read.payload.empty() &&
           std::all_of(read.payload.begin(), read.payload.end(),
                       [](uint8_t byte) { return byte == readPattern; });
}

std::string silentEngine(const AppliedLine &applied, int32_t engine) {
    const uint32_t module = engineModuleIdOf(engine);
    for (const PropertyCall &call : applied.calls) {
        if (call.module == module) {
            return call.status == StatusOk
                       ? ""
                       : moduleName(module) +
                             " does not answer: " + propertyLabel(call.module, call.property) +
                             " answers " + statusText(call.status);
        }
    }
    return moduleName(module) + " does not answer: Apply made no call to it";
}

uint32_t moduleFor(const PropertyDescription &description, int32_t engine) {
    return description.onEngine ? engineModuleIdOf(engine) : description.moduleId;
}

std::string propertyLabel(uint32_t module, uint32_t property) {
    const PropertyDescription *description = findProperty(module, property);
    return std::to_string(property) + (description ? std::string(" ") + description->name : "") +
           " on " + moduleName(module);
}

std::string fieldDifferences(const PropertyCall &written, const PropertyCall &read) {
    const std::vector<DecodedField> sent =
        decodePayload(written.module, written.property, written.payload);
    const std::vector<DecodedField> got = decodePayload(read.module, read.property, read.payload);
    std::string text;
    for (size_t i = 0; i < sent.size() && i < got.size(); ++i) {
        if (sent[i].text != got[i].text) {
            text += (text.empty() ? "" : ", ") + sent[i].name + " written " + sent[i].text +
                    ", read " + got[i].text;
        }
    }
    return text.empty() ? "the payload differs" : text;
}

std::string fieldsText(const PropertyCall &call) {
    std::string text;
    for (const DecodedField &field : decodePayload(call.module, call.property, call.payload)) {
        text += (text.empty() ? "" : " ") + field.name + "=" + field.text;
    }
    return text;
}

std::string statusText(Status status) {
    const std::string name = statusName(status);
    const std::string number = std::to_string(status);
    return name == "status " + number ? name : name + " (" + number + ")";
}

} // namespace refhost
