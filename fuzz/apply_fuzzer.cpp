// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Fuzz target for OutportsAudioApplyOptions. The input holds an engine
// index, a command line and a script for the engine: the status of each
// property call and the bytes that each read returns. Every Apply is checked
// against the contract of its property traffic.
#include <stddef.h>
#include <string.h>

#include "fuzz_input.h"

namespace {

enum class Direction : uint8_t { Write, Read };

// Every property that Apply may address, with its module and payload size.
struct PropertyShape {
    Direction direction;
    uint32_t property;
    uint32_t size;
    uint32_t module; // 0: the selected engine
};

constexpr uint32_t engine = 0;
constexpr PropertyShape shapes[] = {
    {Direction::Write, 4200, 4, engine},
    {Direction::Read, 4217, 24, engine},
    {Direction::Write, 4217, 24, engine},
    {Direction::Read, 4176, 4, engine},
    {Direction::Write, 4178, 20, engine},
    {Direction::Write, 4203, 12, engine},
    {Direction::Write, 1102, 1, engine},
    {Direction::Write, 1100, 1, engine},
    {Direction::Write, 1103, 4, engine},
    {Direction::Write, 4198, 4, engine},
    {Direction::Write, 4212, 4, engine},
    {Direction::Write, 4202, 8, engine},
    {Direction::Write, 4180, 8, engine},
    {Direction::Write, 4179, 4, engine},
    {Direction::Read, 4199, 8, engine},
    {Direction::Write, 4199, 8, engine},
    {Direction::Write, 4184, 4, engine},
    {Direction::Write, 4185, 4, engine},
    {Direction::Write, 4188, 1, engine},
    {Direction::Write, 4189, 1, engine},
    {Direction::Write, 4190, 1, engine},
    {Direction::Write, 4191, 1, engine},
    {Direction::Write, 4194, 36, engine},
    {Direction::Write, 4001, 8, 2},
    // 8 bytes on the 32-bit target: the payload carries an address.
    {Direction::Write, 4211, sizeof(CustomDownmixSettings), engine},
    {Direction::Write, 1105, 1, engine},
    {Direction::Write, 4195, 32, engine},
    {Direction::Write, 4213, 3, engine},
    {Direction::Write, 1101, 1, engine},
    {Direction::Read, 4179, 4, engine},
    {Direction::Write, 4389, 8, 43},
    {Direction::Write, 4397, 12, 43},
    {Direction::Write, 4193, 8, engine},
    {Direction::Write, 4182, 1, engine},
    {Direction::Write, 4183, 1, engine},
    {Direction::Read, 4181, 9, engine},
    {Direction::Write, 4181, 9, engine},
};

// A failing call ends Apply unless Apply is told to go on past it.
bool failureEndsApply(Direction direction, uint32_t property, Status status) {
    if (status == StatusOk) {
        return false;
    }
    if (direction == Direction::Read) {
        if (property == 4217) {
            return status != StatusNoCurrentValue; // no configuration yet: written whole
        }
        return property != 4199 && property != 4181;
    }
    return property != 4178; // the final write of 4181 ends Apply in any case
}

// Statuses the engine answers with besides StatusOk.
constexpr Status failures[] = {
    StatusNoCurrentValue,
    StatusBadValue,
    StatusBadState,
    StatusUnknownOption,
    StatusBadParameter,
    0,
    1,
    5,
    104,
    0xFFFFFFFFu,
};

struct Call {
    Direction direction;
    uint32_t property;
    Status status;
};

// The scripted engine: each call takes its status from the next script byte
// (below 0xE0 is StatusOk); a read that succeeds fills all its bytes from the
// script, one that fails a number of them that the next byte chooses. An
// exhausted script answers StatusOk with zero bytes.
struct ScriptedEngine {
    const uint8_t *script;
    size_t left;
    uint32_t engineModuleId;
    Call calls[128];
    uint32_t callCount;

    uint8_t next() {
        if (left == 0) {
            return 0;
        }
        --left;
        return *script++;
    }

    Status nextStatus() {
        const uint8_t pick = next();
        if (pick < 0xE0) {
            return StatusOk;
        }
        return failures[(pick - 0xE0u) % (sizeof failures / sizeof failures[0])];
    }

    // The module and size must be those of the property, and a status that
    // ends Apply must have been the last call.
    void record(Direction direction, uint32_t moduleId, uint32_t property, uint32_t size,
                Status status) {
        FUZZ_CHECK(callCount < sizeof calls / sizeof calls[0]);
        if (callCount > 0) {
            const Call &last = calls[callCount - 1];
            FUZZ_CHECK(!failureEndsApply(last.direction, last.property, last.status));
            FUZZ_CHECK(!(last.direction == Direction::Write && last.property == 4181));
        }
        bool known = false;
        for (const PropertyShape &shape : shapes) {
            if (shape.direction == direction && shape.property == property) {
                known = true;
                FUZZ_CHECK(size == shape.size);
                FUZZ_CHECK(moduleId == (shape.module == engine ? engineModuleId : shape.module));
            }
        }
        FUZZ_CHECK(known);
        calls[callCount++] = Call{direction, property, status};
    }
};

Status setProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, const void *value,
                   uint32_t size) {
    ScriptedEngine &fake = *reinterpret_cast<ScriptedEngine *>(context);
    FUZZ_CHECK(value != nullptr && size <= 64);
    uint8_t sent[64];
    memcpy(sent, value, size); // every byte of the payload must be readable
    const Status status = fake.nextStatus();
    fake.record(Direction::Write, moduleId, propertyId, size, status);
    return status;
}

Status getProperty(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                   uint32_t size) {
    ScriptedEngine &fake = *reinterpret_cast<ScriptedEngine *>(context);
    FUZZ_CHECK(value != nullptr && size <= 64);
    const Status status = fake.nextStatus();
    const uint32_t filled = status == StatusOk ? size : fake.next() % (size + 1);
    uint8_t *bytes = static_cast<uint8_t *>(value);
    for (uint32_t k = 0; k < filled; ++k) {
        bytes[k] = fake.next();
    }
    fake.record(Direction::Read, moduleId, propertyId, size, status);
    return status;
}

int32_t engineIndexOf(uint8_t pick) {
    switch (pick) {
    case 0xFC:
        return 256;
    case 0xFD:
        return -256;
    case 0xFE:
        return -2;
    case 0xFF:
        return -1;
    default:
        return pick;
    }
}

bool groupIsPartial(uint32_t mask, uint32_t complete) {
    return mask != 0 && mask != complete;
}

// The result: the status of a call that ended Apply, or of the final write
// of the pads; otherwise StatusOk, or StatusBadState for a partly given group.
void checkResult(const ScriptedEngine &fake, const OutportsAudioOptions &options, Status result) {
    if (fake.callCount > 0) {
        const Call &last = fake.calls[fake.callCount - 1];
        if (failureEndsApply(last.direction, last.property, last.status) ||
            (last.direction == Direction::Write && last.property == 4181)) {
            FUZZ_CHECK(result == last.status);
            return;
        }
    }
    FUZZ_CHECK(result == StatusOk || result == StatusBadState);
    if (result == StatusBadState) {
        FUZZ_CHECK(options.engineIndex == -1 || groupIsPartial(options.pl2xGivenMask, 0x7FF) ||
                   groupIsPartial(options.ppMixGivenMask, 0x3));
    }
}

// Apply may change only channelDelay.sampleFrequency.
bool onlyFrequencyChanged(const OutportsAudioOptions &before, const OutportsAudioOptions &after) {
    const size_t at = offsetof(OutportsAudioOptions, channelDelay) +
                      offsetof(ChannelDelaySettings, sampleFrequency);
    const uint8_t *a = reinterpret_cast<const uint8_t *>(&before);
    const uint8_t *b = reinterpret_cast<const uint8_t *>(&after);
    return memcmp(a, b, at) == 0 && memcmp(a + at + 4, b + at + 4, sizeof before - at - 4) == 0;
}

} // namespace

// Layout: one byte for the engine index, one for the length of the command
// line, the command line (split as the parse target splits it), then the
// engine's script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t lineLength = data[1] < size - 2 ? data[1] : size - 2;
    const fuzz::ArgumentVector args(data + 2, lineLength);

    OutportsAudioOptions options;
    memset(&options, 0xAA, sizeof options);
    FUZZ_CHECK(OutportsAudioInitOptions(&options) == StatusOk);
    options.engineIndex = engineIndexOf(data[0]);
    for (uint32_t index = 0; index < args.count();) {
        const uint32_t at = index;
        if (OutportsAudioParseOptions(args.count(), args.argv(), &index, &options) != StatusOk) {
            index = at + 1;
        }
    }

    ScriptedEngine fake{data + 2 + lineLength,
                        size - 2 - lineLength,
                        ((static_cast<uint32_t>(options.engineIndex) << 8) & 0xFFFFu) | 0x1Bu,
                        {},
                        0};
    const OutportsAudioPropertyAccess access{reinterpret_cast<uintptr_t>(&fake), setProperty,
                                             getProperty};
    FUZZ_CHECK(OutportsAudioApplyOptions(&access, nullptr) == StatusBadParameter);
    FUZZ_CHECK(fake.callCount == 0);

    OutportsAudioOptions before;
    memcpy(&before, &options, sizeof before);
    const Status result = OutportsAudioApplyOptions(&access, &options);
    FUZZ_CHECK(onlyFrequencyChanged(before, options));
    if (options.engineIndex == -1) {
        FUZZ_CHECK(result == StatusBadState && fake.callCount == 0);
    }
    checkResult(fake, options, result);
    return 0;
}
