// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/property_catalog.h"

#include <cstddef>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "outports_audio.h"

namespace refhost {
namespace {

using F = FieldFormat;
using T = Tolerance;

// A one-field payload: the whole value under one name.
std::vector<PayloadField> single(const char *name, uint32_t size,
                                 FieldFormat format = F::Unsigned) {
    // The field starts at offset 0 and keeps the default tolerance, Exact. The size given here
    // should equal the payload size of the row.
    return {{name, 0, size, format}};
}

// A field of a payload sub-record of the public header, placed by the compiler.
#define FIELD(type, member, ...)                                                                   \
    PayloadField {                                                                                 \
#member, static_cast < uint32_t>(offsetof(type, member)),                                  \
            static_cast < uint32_t>(sizeof(type::member)), __VA_ARGS__                             \
    }

// Builds a row for a property that lives on an engine. Its moduleId of 0 is only a filler: with
// onEngine set, findProperty accepts every engine's id and moduleOfProperty computes the id from
// the engine index.
PropertyDescription engineProperty(uint32_t property, const char *name, uint32_t size,
                                   std::vector<PayloadField> fields,
                                   std::vector<PropertyUse> uses) {
    return {property, true, 0, name, size, std::move(fields), std::move(uses)};
}

// The row of a property whose payload names its own index in its field
// number field; --dump reads the indexes first to first + count - 1.
PropertyDescription indexedBy(PropertyDescription description, size_t field, uint32_t first,
                              uint32_t count) {
    // field is the position in the row's field list, not a byte offset; at() throws when the row
    // has no such field.
    const PayloadField &index = description.fields.at(field);
    // indexOfPayload and placeIndex copy index.size bytes to or from a uint32_t, so a wider field
    // would run past that variable.
    if (index.size != sizeof(uint32_t)) {
        // The catalogue is built inside the first call of propertyCatalog, so a wrong row shows up
        // there as an exception, whichever property was asked for.
        throw std::logic_error("an index field is a 32-bit word");
    }
    // Offset and size are copied from the field, so the index follows the layout if the field
    // moves. A size other than 0 is also what makes isIndexed true.
    description.index = {index.offset, index.size, first, count};
    return description;
}

// Counted from the public header's array, so the range of the volume row grows or shrinks with it.
constexpr uint32_t outputChannels =
    sizeof(OutportsAudioOptions::channelVolume) / sizeof(ChannelVolumeEntry);
// GPIO numbers are not limited; --dump reads those of one bank.
constexpr uint32_t dumpedGpios = 32;
// RClkOut pins 0 to 3, named by the selector pin + 8.
constexpr uint32_t firstRclkOutSelector = 8;
// Together with the first selector, 8, this makes --dump read the selectors 8 to 11.
constexpr uint32_t rclkOutPins = 4;

// These two stand for PropertyUse::isWrite, so that a use in the table reads as a stage, a
// direction and a rule.
constexpr bool get = false;
constexpr bool set = true;
using R = StatusRule;

// A property written once, in one stage, with its status checked: most of them.
std::vector<PropertyUse> writtenIn(uint32_t stage) {
    // everyApply stays false: the call is made only when an option of that stage brings it about.
    return {{stage, set, R::Checked}};
}

// Builds the whole table, one row for each property, ordered by the first stage that uses it. A
// property number must not appear twice: the lookups stop at the first match, so a second row
// would stay hidden from findPropertyNumber. A property called in several stages lists them all in
// its one row, as 4176 does with reads in stages 3, 19 and 26.
std::vector<PropertyDescription> buildCatalog() {
    // The size of a 32-bit payload word; single takes it for the field and engineProperty for the
    // payload, and both must agree.
    constexpr uint32_t word = 4;
    // Layouts may leave bytes without a field. In 4217, lfe is one byte at 12 and downmixMode
    // starts at 16, so bytes 13 to 15 are not decoded; 4203 describes 2 of its 12 bytes. The
    // payload size still counts them, because decodePayload compares it with the size of the real
    // payload. Rows that use FIELD take offsets and sizes from the header's structs; the others
    // have them written out by hand and must be kept in step manually.
    return {
        engineProperty(4200, "opening write", word, single("value", word),
                       {{1, set, R::Checked, true}}),
        engineProperty(4217, "output configuration", 24,
                       {{"outputMode", 0, 4, F::Hex},
                        {"dualMode", 4, 4, F::DualMode},
                        {"bassMode", 8, 4, F::Unsigned},
                        {"lfe", 12, 1, F::Unsigned},
                        {"downmixMode", 16, 4, F::DownmixMode},
                        {"speakerConfig", 20, 4, F::Speakers}},
                       {{2, get, R::ChoosesPath, true}, {2, set, R::Checked}}),
        engineProperty(4176, "sample frequency", word, single("sampleFrequency", word),
                       {{3, get, R::Checked, true}, {19, get, R::Checked}, {26, get, R::Checked}}),
        engineProperty(4178, "clock set-up", 20,
                       {{"word0", 0, 4, F::Unsigned},
                        {"sampleFrequency", 4, 4, F::Unsigned},
                        {"word2", 8, 4, F::Unsigned},
                        {"clockSource", 12, 4, F::Unsigned},
                        {"clockFrequency", 16, 4, F::Unsigned}},
                       {{3, set, R::NotChecked}}),
        engineProperty(4203, "subcode", 12,
                       {{"forced", 0, 1, F::Unsigned}, {"value", 1, 1, F::Unsigned}}, writtenIn(4)),
        engineProperty(1102, "centre boost", 1, single("centerUp", 1), writtenIn(5)),
        engineProperty(1100, "SPDIF 16-bit downsample", 1, single("spdif16BitDownsample", 1),
                       writtenIn(6)),
        engineProperty(1103, "I2S to SPDIF", word, single("i2sToSpdif", word), writtenIn(7)),
        // The engine takes the inverse sense of the option: 1 switches the output off.
        engineProperty(4198, "serial output", word, single("serialOutOff", word), writtenIn(8)),
        engineProperty(4212, "karaoke mode", word, single("karaokeMode", word, F::KaraokeMode),
                       writtenIn(9)),
        engineProperty(4202, "channel status", 8, {{"mask", 0, 4, F::Hex}, {"value", 4, 4, F::Hex}},
                       writtenIn(10)),
        engineProperty(4180, "audio speed", 8, {{"n", 0, 4, F::Unsigned}, {"m", 4, 4, F::Unsigned}},
                       writtenIn(11)),
        engineProperty(4179, "master-clock factor", word, single("masterClockFactor", word),
                       {{12, set, R::Checked}, {26, get, R::Checked}}),
        engineProperty(
            4199, "I2S format", sizeof(I2sFormat),
            {FIELD(I2sFormat, align, F::Unsigned), FIELD(I2sFormat, sclkInvert, F::Unsigned),
             FIELD(I2sFormat, frameInvert, F::Unsigned), FIELD(I2sFormat, msbFirst, F::Unsigned),
             FIELD(I2sFormat, sample16Bit, F::Unsigned)},
            {{13, get, R::FallsBack}, {13, set, R::Checked}}),
        engineProperty(4184, "HDMI I2S source", word, single("engine", word), writtenIn(14)),
        engineProperty(4185, "HDMI SPDIF source", word, single("engine", word), writtenIn(14)),
        engineProperty(4188, "alternate I2S output", 1, single("altOutI2s", 1), writtenIn(15)),
        engineProperty(4189, "alternate SPDIF output", 1, single("altOutSpdif", 1), writtenIn(16)),
        engineProperty(4190, "alternate I2S input", 1, single("altInI2s", 1), writtenIn(17)),
        engineProperty(4191, "alternate SPDIF input", 1, single("altInSpdif", 1), writtenIn(18)),
        engineProperty(4194, "channel delay", sizeof(ChannelDelaySettings),
                       {{"delay0", 0, 4, F::Delay, T::OneUnit},
                        {"delay1", 4, 4, F::Delay, T::OneUnit},
                        {"delay2", 8, 4, F::Delay, T::OneUnit},
                        {"delay3", 12, 4, F::Delay, T::OneUnit},
                        {"delay4", 16, 4, F::Delay, T::OneUnit},
                        {"delay5", 20, 4, F::Delay, T::OneUnit},
                        {"delay6", 24, 4, F::Delay, T::OneUnit},
                        {"delay7", 28, 4, F::Delay, T::OneUnit},
                        FIELD(ChannelDelaySettings, sampleFrequency, F::Unsigned)},
                       writtenIn(19)),
        indexedBy({4001,
                   false,
                   gpioModuleId,
                   "GPIO",
                   sizeof(GpioSetting),
                   {FIELD(GpioSetting, gpio, F::Unsigned), FIELD(GpioSetting, level, F::Unsigned)},
                   {{20, set, R::Checked}, {21, set, R::Checked}}},
                  0, 0, dumpedGpios),
        engineProperty(4211, "custom downmix", sizeof(CustomDownmixSettings),
                       {FIELD(CustomDownmixSettings, channelAssignment, F::Speakers),
                        FIELD(CustomDownmixSettings, coefficients, F::Address)},
                       writtenIn(22)),
        engineProperty(1105, "custom downmix enable", 1, single("customDownmixEnable", 1),
                       writtenIn(22)),
        engineProperty(
            4195, "ProLogic IIx", sizeof(Pl2xSettings),
            {FIELD(Pl2xSettings, mode, F::Unsigned), FIELD(Pl2xSettings, autoBalance, F::Unsigned),
             FIELD(Pl2xSettings, dimension, F::Unsigned),
             FIELD(Pl2xSettings, shelfFilter, F::Unsigned),
             FIELD(Pl2xSettings, pcmScaleFactor, F::Unsigned),
             FIELD(Pl2xSettings, rsPolarity, F::Unsigned),
             FIELD(Pl2xSettings, panorama, F::Unsigned),
             FIELD(Pl2xSettings, centerWidth, F::Unsigned),
             FIELD(Pl2xSettings, invertedMatrix, F::Unsigned), FIELD(Pl2xSettings, on, F::Unsigned),
             FIELD(Pl2xSettings, autoEx, F::Unsigned)},
            writtenIn(23)),
        engineProperty(4213, "mix mode", sizeof(PpMixSettings),
                       {FIELD(PpMixSettings, mixModeOn, F::Unsigned),
                        FIELD(PpMixSettings, redirect, F::Unsigned)},
                       writtenIn(24)),
        engineProperty(1101, "post-processing downmix", 1, single("ppDownMix", 1), writtenIn(25)),
        // The master clock on an RClkOut pin: the selector is the pin + 8.
        indexedBy({4389,
                   false,
                   clockModuleId,
                   "MClk on RClkOut",
                   8,
                   {{"selector", 0, 4, F::Unsigned}, {"frequency", 4, 4, F::Unsigned}},
                   writtenIn(26)},
                  0, firstRclkOutSelector, rclkOutPins),
        indexedBy({4397,
                   false,
                   clockModuleId,
                   "RClkOut pin",
                   12,
                   {{"selector", 0, 4, F::Unsigned},
                    {"enable", 4, 4, F::Unsigned},
                    {"pin", 8, 4, F::Unsigned}},
                   writtenIn(26)},
                  0, firstRclkOutSelector, rclkOutPins),
        indexedBy(engineProperty(4193, "volume", sizeof(ChannelVolumeEntry),
                                 {FIELD(ChannelVolumeEntry, channel, F::Unsigned),
                                  FIELD(ChannelVolumeEntry, gain, F::Gain, T::Top16Bits)},
                                 writtenIn(27)),
                  0, 0, outputChannels),
        engineProperty(4182, "bypass I2S", 1, single("bypassI2s", 1), writtenIn(28)),
        engineProperty(4183, "bypass SPDIF", 1, single("bypassSpdif", 1), writtenIn(29)),
        engineProperty(4181, "output pads", 9,
                       {{"i2sPadEnable", 0, 3, F::ByteList},
                        {"i2sPads", 3, 5, F::ByteList},
                        {"spdifPad", 8, 1, F::Unsigned}},
                       {{30, get, R::NotChecked}, {30, set, R::IsResult}}),
    };
}

#undef FIELD

} // namespace

// Gives the limit as an inclusive distance, so a read-back is within tolerance when its absolute
// difference is at most this number.
uint64_t toleranceUnits(Tolerance tolerance) {
    switch (tolerance) {
    case Tolerance::Exact:
        return 0;
    case Tolerance::Top16Bits:
        // A register that keeps the top 16 bits turns 0x12345678 into 0x12340000, which is 0x5678
        // away; the low half can never account for more than 0xFFFF.
        return 0xFFFF;
    case Tolerance::OneUnit:
        return 1;
    }
    // Reached only by a value outside the enumeration, which is treated as Exact. With no default
    // case above, a compiler can warn about an enumerator that was added but not handled.
    return 0;
}

// The returned texts are string literals, so callers may keep the pointer.
const char *toleranceText(Tolerance tolerance) {
    switch (tolerance) {
    case Tolerance::Exact:
        return "exact";
    case Tolerance::Top16Bits:
        return "the top 16 bits";
    case Tolerance::OneUnit:
        return "one unit";
    }
    return "?";
}

const char *fieldUnit(FieldFormat format) {
    // Formats without a unit give an empty string, not null, because differenceText looks at the
    // first character to choose its form.
    return format == F::Gain ? "dB" : format == F::Delay ? "0.1 ms" : "";
}

// Walks the catalogue row by row and field by field, which gives the catalogue order. At present
// it finds the eight delays of 4194 and the gain of 4193.
std::vector<TolerantField> tolerantFields() {
    std::vector<TolerantField> fields;
    // Both loops must run over references: the addresses of their elements are handed out below,
    // and the address of a copy would dangle after its turn of the loop.
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const PayloadField &field : description.fields) {
            if (field.tolerance != Tolerance::Exact) {
                // The pointers lead into the static catalogue, which does not change once built,
                // so they hold after this function returns.
                fields.push_back({&description, &field});
            }
        }
    }
    return fields;
}

const std::vector<PropertyDescription> &propertyCatalog() {
    // Built on the first call and kept until the program ends. Later calls return the same vector,
    // which is why the lookups below can return plain pointers into it that nobody has to free.
    static const std::vector<PropertyDescription> properties = buildCatalog();
    return properties;
}

// The texts name the consequence as well as the rule where Apply does something special with a
// failure, so a change to a rule's meaning has to be made here too.
const char *statusRuleText(StatusRule rule) {
    switch (rule) {
    case StatusRule::Checked:
        return "checked";
    case StatusRule::ChoosesPath:
        return "checked; StatusNoCurrentValue makes Apply write every field";
    case StatusRule::NotChecked:
        return "not checked";
    case StatusRule::FallsBack:
        return "not checked; a failure makes Apply send the record's whole format";
    case StatusRule::IsResult:
        return "Apply's result";
    }
    return "?";
}

// ChoosesPath counts as checked because statuses other than StatusNoCurrentValue still end Apply,
// and IsResult because the status reaches Apply's caller. NotChecked and FallsBack remain: with
// them a failure does not stop Apply.
bool statusRuleIsChecked(StatusRule rule) {
    return rule == StatusRule::Checked || rule == StatusRule::ChoosesPath ||
           rule == StatusRule::IsResult;
}

// Needs the right module as well as the number: 4001 is found on module 2 but not on an engine.
const PropertyDescription *findProperty(uint32_t module, uint32_t property) {
    for (const PropertyDescription &description : propertyCatalog()) {
        // An engine row matches whichever engine is addressed, so 0x001B and 0x031B (engines 0 and
        // 3) lead to the same description. The row's own moduleId is compared only for the GPIO
        // and clock modules.
        const bool onModule =
            description.onEngine ? isEngineModule(module) : description.moduleId == module;
        if (description.property == property && onModule) {
            return &description;
        }
    }
    return nullptr;
}

// The name is looked up by offset, since IndexField records where the index lies but not which
// field it came from.
const char *indexName(const PropertyDescription &description) {
    for (const PayloadField &field : description.fields) {
        // The isIndexed test is needed: a row without an index has offset 0 by default, which
        // would match its first field.
        if (isIndexed(description) && field.offset == description.index.offset) {
            return field.name;
        }
    }
    return nullptr;
}

// Index fields are 32-bit words in the processor's byte order (indexedBy).
uint32_t indexOfPayload(const PropertyDescription &description, const uint8_t *payload) {
    // Starts at 0 because a property without an index has size 0: nothing is copied then and the
    // result is 0.
    uint32_t index = 0;
    // payload must hold at least offset + size bytes; the function gets no length and cannot check
    // it.
    std::memcpy(&index, payload + description.index.offset, description.index.size);
    return index;
}

// The counterpart of indexOfPayload. It changes only the bytes of the index and leaves the rest of
// the payload to the caller; without an index it writes nothing.
void placeIndex(const PropertyDescription &description, uint32_t index, uint8_t *payload) {
    std::memcpy(payload + description.index.offset, &index, description.index.size);
}

bool isKnownProperty(uint32_t property) {
    // Looks at the number alone, so a true answer does not mean that findProperty will find the
    // property on a given module.
    return findPropertyNumber(property) != nullptr;
}

// For callers that have a number but no module yet; moduleOfProperty can then supply the module
// from the row found.
const PropertyDescription *findPropertyNumber(uint32_t property) {
    for (const PropertyDescription &description : propertyCatalog()) {
        if (description.property == property) {
            return &description;
        }
    }
    return nullptr;
}

uint32_t moduleOfProperty(const PropertyDescription &description, int32_t engineIndex) {
    // For engine index 1 the id is 0x100 | 0x1B = 0x11B. Rows on the GPIO or clock module ignore
    // engineIndex.
    return description.onEngine ? engineModuleIdOf(engineIndex) : description.moduleId;
}

// The order of the tests does not affect the result: the ids 2 and 43 (0x2B) do not end in the
// engine tag 0x1B, so no id passes two of them.
std::string moduleName(uint32_t module) {
    if (module == gpioModuleId) {
        return "GPIO module " + std::to_string(gpioModuleId);
    }
    if (module == clockModuleId) {
        return "clock module " + std::to_string(clockModuleId);
    }
    // 0x051B is shown as "engine 5". An id with bits above the low 16, such as 0x1001B, fails the
    // test although it ends in the tag, and is shown as a plain module number.
    if (isEngineModule(module)) {
        return "engine " + std::to_string(engineNumberOf(module));
    }
    // Any other id is still given a text, so a trace can show a call to a module that the
    // catalogue does not know.
    std::ostringstream text;
    text << "module 0x" << std::hex << std::uppercase << module;
    return text.str();
}

} // namespace refhost
