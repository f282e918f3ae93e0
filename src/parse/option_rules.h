// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The parser's view of the 58 options: one rule per option, in the order in
// which an argument is compared with the names. A rule says which values the
// option takes and names the handler that tests and stores them; the handlers
// of the recurring shapes are generic and read the members they write from
// the rule; the others each have a function of their own (built by
// ownFunction in the rules table, as the stage table names its own rows).
#ifndef OUTPORTS_AUDIO_PARSE_OPTION_RULES_H
#define OUTPORTS_AUDIO_PARSE_OPTION_RULES_H

#include <stddef.h>
#include <stdint.h>

#include "options/given_mark.h"
#include "options/keyword_lengths.h"
#include "options/option_descriptions.h"
#include "outports_audio.h"

namespace outports_audio {

// How the parser takes a value from the argument vector.
enum class ValueKind : uint8_t {
    None,
    Unsigned,         // converted by ZKasciiToUInt32 into a value word
    Signed,           // converted by ZKasciiToInt32 into a value word
    Keyword,          // compared as text with the rule's keywords
    OptionalUnsigned, // "-ExtClk": taken when the next argument looks like a value;
                      // its handler converts it straight into the record
};

// A member of OutportsAudioOptions, by offset and size (1 or 4 bytes).
struct Member {
    uint16_t offset;
    uint8_t size;
};

// A keyword and the value it stores. The speaker-configuration table has the
// same shape and serves as the keyword list of "-SpeakerConfig".
using Keyword = SpeakerConfigEntry;

struct KeywordList {
    const Keyword *entries;
    const uint8_t *lengths; // the length of each entry's text, computed at compile time
    uint32_t count;
};

// What the frame hands a handler: the value texts and their converted words.
struct OptionValues {
    const char *text[2];
    uint32_t word[2];
    uint32_t taken; // the number of value arguments consumed
};

struct OptionRule;
using OptionHandler = Status (*)(const OptionRule &rule, const OptionValues &values,
                                 OutportsAudioOptions &options);

struct OptionRule {
    const char *name;
    uint32_t nameLength;
    ValueKind value[2];
    OptionHandler handle;
    Member target;  // the member the generic handlers store the first value into
    Member second;  // the member of a second value, or a second constant target
    GivenMark mark; // noMark for the options whose value is their mark
    KeywordList keywords;
    uint32_t constant; // the value that a value-less option stores
};

extern const OptionRule optionRules[optionCount];

// The rules grouped by the length of their names, each group in table order:
// an argument is compared only with the names of its own length, in the
// order of the table, and the other rules are not even visited.
constexpr uint8_t noRule = 0xFF;
struct RulesByNameLength {
    uint8_t first[longestComparedText + 1]; // the first rule of each length, or noRule
    uint8_t next[optionCount];              // the next rule of the same length, or noRule
};
extern const RulesByNameLength rulesByNameLength;

// Storing into the record; every handler tests first and stores last.
void storeMember(OutportsAudioOptions &options, Member member, uint32_t value);
const Keyword *findKeyword(const char *text, KeywordList keywords);

// Generic handlers, for the shapes that recur.
Status storeSwitch(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
// A value stored as converted, its range unchecked (the low bits into a
// narrow member).
Status storeUnchecked(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status storeUncheckedPair(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status storeKeyword(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status storeConstant(const OptionRule &, const OptionValues &, OutportsAudioOptions &);

// The options with a function of their own: decoder and output format.
Status parseMutePcm(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseAudioCodecOutMode(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseSurroundAsStream(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseSampleFrequency(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseExternalClock(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseI2sToSpdif(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseMasterClockFactor(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
// Clock, I2S, routing and board.
Status parseChannelDelay(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseMclkOnRclk(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
// Post-processing.
Status parseChannelVolume(const OptionRule &, const OptionValues &, OutportsAudioOptions &);
Status parseVolume(const OptionRule &, const OptionValues &, OutportsAudioOptions &);

// The 73 Q4.28 gains for -48 to +24 dB; the gain for d dB is entry d + 48.
constexpr int32_t minimumVolume = -48;
constexpr int32_t maximumVolume = 24;
extern const uint32_t volumeGainTable[maximumVolume - minimumVolume + 1];

// A record named in an unevaluated operand only, as std::declval gives one,
// without the C++ library's headers (the library builds without them).
template <typename Type> Type &unevaluatedReference() noexcept;

} // namespace outports_audio

// Describe a member by name, with its offset and size taken from the record.
#define OUTPORTS_AUDIO_MEMBER(member)                                                              \
    (::outports_audio::Member{                                                                     \
        static_cast<uint16_t>(offsetof(OutportsAudioOptions, member)),                             \
        static_cast<uint8_t>(                                                                      \
            sizeof(::outports_audio::unevaluatedReference<OutportsAudioOptions>().member))})

#endif
