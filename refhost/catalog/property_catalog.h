// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the reference host knows about the property traffic: a short name for
// each property that Apply reads or writes, and the layout of its payload, so
// that the trace can show decoded fields next to the raw bytes
// (catalog/payload_format.h).
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_CATALOG_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_CATALOG_H

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

// The modules that Apply addresses, as the library computes them. The tool
// is a host of the public header alone, so these are a copy of the library's
// own; tests/refhost/catalog/property_catalog_test.cpp checks them against
// the calls of the library's Apply for every engine and property. An engine's
// id holds the engine's number in its second byte and engineModuleTag in its
// first, and nothing above them.
constexpr uint32_t engineModuleTag = 0x1Bu;
constexpr uint32_t engineModuleTagBits = 0xFFu;
constexpr uint32_t engineModuleBits = 0xFFFFu;
constexpr uint32_t engineNumberShift = 8;
constexpr uint32_t engineModuleIdOf(int32_t engineIndex) {
    return ((static_cast<uint32_t>(engineIndex) << engineNumberShift) & engineModuleBits) |
           engineModuleTag;
}
constexpr uint32_t gpioModuleId = 2;
constexpr uint32_t clockModuleId = 43;

// The highest engine number that a module id can address: the id keeps only
// the low byte of the number, so 256 addresses engine 0 again.
constexpr int32_t lastEngine = static_cast<int32_t>(engineModuleBits >> engineNumberShift);

constexpr bool isEngineModule(uint32_t module) {
    return module <= engineModuleBits && (module & engineModuleTagBits) == engineModuleTag;
}

// The engine that a module isEngineModule addresses.
constexpr uint32_t engineNumberOf(uint32_t module) {
    return module >> engineNumberShift;
}

// Property numbers the engine itself gives a meaning to.
constexpr uint32_t sampleFrequencyProperty = 4176;
constexpr uint32_t clockSetupProperty = 4178;
constexpr uint32_t masterClockFactorProperty = 4179;
constexpr uint32_t outputPadsProperty = 4181;
constexpr uint32_t i2sFormatProperty = 4199;

// How a decoded field is shown. Numbers are read in the processor's byte order.
enum class FieldFormat {
    Unsigned,    // decimal
    Hex,         // 0x..
    DualMode,    // stereo, left, right, mix
    KaraokeMode, // novocal, left, right, mix
    DownmixMode, // auto, loro, ltrt
    Speakers,    // a name of zkoutports_audio_channels
    Gain,        // Q4.28, with its value in dB to four decimals
    Delay,       // tenths of a millisecond, decimal
    Address,     // a pointer, as hex
    ByteList,    // each byte as two hex digits
};

// How far a read-back of a field may lie from what was written and still be
// the engine's register holding it on its own grid: a board may quantise a
// gain or a delay. Outside it, or for an Exact field, a read-back that differs
// is the engine holding another value.
enum class Tolerance {
    Exact,
    Top16Bits, // a register that keeps the top 16 of the field's 32 bits:
               // less than 2^16 apart
    OneUnit,   // one unit of the field apart at most
};

struct PayloadField {
    const char *name;
    uint32_t offset;
    uint32_t size;
    FieldFormat format;
    Tolerance tolerance = Tolerance::Exact;
};

// The farthest, in raw units, that a read-back within tolerance lies from
// what was written: 0 for Exact.
uint64_t toleranceUnits(Tolerance tolerance);
// "the top 16 bits", "one unit", "exact", for the man page and the findings.
const char *toleranceText(Tolerance tolerance);
// The unit a field's difference is told in: "dB" for a gain, "0.1 ms" for a
// delay; empty for the others, whose differences are raw.
const char *fieldUnit(FieldFormat format);

// What Apply makes of the status of one of its calls.
enum class StatusRule {
    Checked,     // a failure ends Apply with that status
    ChoosesPath, // checked, but StatusNoCurrentValue leads to writing every field
    NotChecked,  // Apply goes on whatever the call answers
    FallsBack,   // not checked: a failure makes Apply send the record's own value
    IsResult,    // the status, whatever it is, is Apply's result
};

// One way Apply calls a property: in which stage, read or write, how its
// status counts, and whether every Apply makes the call, whatever options it
// was given (otherwise the options of its stage bring it about).
struct PropertyUse {
    uint32_t stage;
    bool isWrite;
    StatusRule rule;
    bool everyApply = false;
};

// The field by which a payload names its own index (4193's channel, 4001's
// GPIO, the RClkOut selector of 4389 and 4397): the engine keeps one value
// per index. size 0: the property has one value.
struct IndexField {
    uint32_t offset = 0;
    uint32_t size = 0;
    // The indexes that --dump reads, first to first + count - 1; a read of
    // one property may name any index.
    uint32_t first = 0;
    uint32_t count = 0;
};

struct PropertyDescription {
    uint32_t property;
    bool onEngine; // else on the GPIO or the clock module, as moduleId says
    uint32_t moduleId;
    const char *name;
    uint32_t size; // the payload size the fields describe
    std::vector<PayloadField> fields;
    std::vector<PropertyUse> uses; // in stage order
    IndexField index{};
};

constexpr bool isIndexed(const PropertyDescription &description) {
    return description.index.size != 0;
}
// The name of the index field ("channel", "gpio", "selector"); null when the
// property has one value.
const char *indexName(const PropertyDescription &description);
// The index that a payload of the property's size names.
uint32_t indexOfPayload(const PropertyDescription &description, const uint8_t *payload);
// Places index in the index field of a payload of the property's size.
void placeIndex(const PropertyDescription &description, uint32_t index, uint8_t *payload);

// Every property that Apply can touch, in the order of its first stage.
const std::vector<PropertyDescription> &propertyCatalog();

// Each field of the catalogue whose tolerance is not Exact: the property and
// the field, in catalogue order.
struct TolerantField {
    const PropertyDescription *description;
    const PayloadField *field;
};
std::vector<TolerantField> tolerantFields();

// "checked", "not checked", ... with what follows from the rule.
const char *statusRuleText(StatusRule rule);
bool statusRuleIsChecked(StatusRule rule);

// The description of a property as addressed on module; null when unknown.
const PropertyDescription *findProperty(uint32_t module, uint32_t property);
bool isKnownProperty(uint32_t property);
// A property number names one row of the catalogue, whatever its module; null when unknown.
const PropertyDescription *findPropertyNumber(uint32_t property);
// The module that description's property is addressed on when engineIndex is configured.
uint32_t moduleOfProperty(const PropertyDescription &description, int32_t engineIndex);

// "engine 0", "GPIO module 2", "clock module 43", or "module 0x1234".
std::string moduleName(uint32_t module);

} // namespace refhost

#endif
