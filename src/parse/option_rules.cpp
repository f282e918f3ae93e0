// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The 58 options as the parser sees them, in the order of the help table.
// Each row: the name, then the shape of the option and the members it writes.
#include "parse/option_rules.h"

namespace outports_audio {
namespace {

// Builds the parser's rule table wholly at compile time. Small constexpr builders turn each row
// into an OptionRule that pairs a name with its value kinds, handler, target members and mark, and
// a second pass links the rows into chains by name length. The parser looks up the chain for an
// argument's length, takes the values that the matching rule asks for, then calls the rule's
// handler. The static assertions hold the table to what that lookup and storeMember rely on, so a
// bad row stops the build.
constexpr Member noMember{0, 0};
constexpr KeywordList noKeywords{nullptr, nullptr, 0};

// The name's length is computed here from its text, so the two cannot drift apart when an option
// is renamed. An argument left out falls back to an empty member, no mark, no keywords or 0.
constexpr OptionRule rule(const char *name, ValueKind first, ValueKind second, OptionHandler handle,
                          Member target = noMember, Member secondTarget = noMember,
                          GivenMark mark = noMark, KeywordList keywords = noKeywords,
                          uint32_t constant = 0) {
    // The fields are filled by position, so this order must follow the members of OptionRule. The
    // target and secondTarget have the same type: swapping them would still compile.
    return OptionRule{name, textLength(name), {first, second}, handle, target, secondTarget,
                      mark, keywords,         constant};
}

// A 0/1 value into one member.
constexpr OptionRule switchOption(const char *name, Member target, GivenMark mark) {
    // storeSwitch refuses 2 and above before it writes, so a refused value leaves both the member
    // and its mark as they were.
    return rule(name, ValueKind::Unsigned, ValueKind::None, storeSwitch, target, noMember, mark);
}
// Any value, its range unchecked, stored as converted (the low bits into a
// narrow member).
constexpr OptionRule uncheckedOption(const char *name, Member target, GivenMark mark) {
    // In a one-byte member the value 258 would end up as 2, with the option still accepted and
    // marked.
    return rule(name, ValueKind::Unsigned, ValueKind::None, storeUnchecked, target, noMember, mark);
}
// Two values, both unchecked, into two members.
constexpr OptionRule uncheckedPairOption(const char *name, Member first, Member second,
                                         GivenMark mark) {
    // Two required values make the parser refuse the option unless two arguments follow.
    // "-AudioSpeed 3 4" puts 3 into audioSpeedN and 4 into audioSpeedM, and the index moves on by
    // three.
    return rule(name, ValueKind::Unsigned, ValueKind::Unsigned, storeUncheckedPair, first, second,
                mark);
}
// One of a fixed list of texts; the value beside it goes into the member.
template <uint32_t count>
constexpr OptionRule keywordOption(const char *name, const Keyword (&keywords)[count],
                                   const KeywordLengths<count> &lengths, Member target,
                                   GivenMark mark) {
    // One count is deduced from both arrays, so a length table of another size does not compile.
    // The rule keeps only pointers to them, so both must have static storage. storeKeyword reads
    // the text itself; the value word stays 0 for this kind.
    return rule(name, ValueKind::Keyword, ValueKind::None, storeKeyword, target, noMember, mark,
                KeywordList{keywords, lengths.of, count});
}
// No value: a constant into one member, or into two.
constexpr OptionRule constantOption(const char *name, uint32_t constant, Member target,
                                    GivenMark mark, Member alsoTarget = noMember) {
    // With both kinds None no argument is consumed, and the index moves on by one. A second target
    // receives the same constant as the first.
    return rule(name, ValueKind::None, ValueKind::None, storeConstant, target, alsoTarget, mark,
                noKeywords, constant);
}
// An option with a function of its own, as the stage table has stages.
constexpr OptionRule ownFunction(const char *name, ValueKind first, ValueKind second,
                                 OptionHandler handle) {
    // The rule carries no member and no mark, so the handler must do its own range test, store and
    // marking.
    return rule(name, first, second, handle);
}

// The code replaces all of outputMode, so order on the command line matters. "-MutePCM 1" then
// "-SPDIF u" leaves 0x03, while the reverse order leaves 0x83.
constexpr Keyword spdifModes[] = {{"n", 0x00}, {"u", 0x03}, {"c", 0x21}, {"cnd", 0xA5}};
constexpr Keyword dualModes[] = {{"stereo", 0}, {"left", 1}, {"right", 2}, {"mix", 3}};
constexpr Keyword karaokeModes[] = {{"mix", 3}, {"left", 1}, {"right", 2}, {"novocal", 0}};
// Entry k of a length table belongs to keyword k. findKeyword tests the length first, so a wrong
// length would hide its keyword.
constexpr KeywordLengths<4> spdifModeLengths = lengthsOf(spdifModes);
constexpr KeywordLengths<4> dualModeLengths = lengthsOf(dualModes);
constexpr KeywordLengths<4> karaokeModeLengths = lengthsOf(karaokeModes);
// The parser stops counting one past longestComparedText, so a keyword beyond that count could
// never be found.
static_assert(fitsComparedLength(spdifModeLengths) && fitsComparedLength(dualModeLengths) &&
                  fitsComparedLength(karaokeModeLengths),
              "no keyword is longer than the parser counts");

constexpr ValueKind none = ValueKind::None;
constexpr ValueKind unsignedValue = ValueKind::Unsigned;
constexpr ValueKind signedValue = ValueKind::Signed;

} // namespace

#define MEMBER OUTPORTS_AUDIO_MEMBER
#define FLAG OUTPORTS_AUDIO_GIVEN_FLAG
#define BITS OUTPORTS_AUDIO_GIVEN_BITS

// Comment number n is index n - 1. Rows may share a member, and then the last option given wins:
// "-ltrt", "-loro" and "-SurroundAsStream" all write downmixMode. Rows that share a mask need a
// bit each; the pl2xGivenMask bits follow the member order of Pl2xSettings, not the row order. The
// HDMI rows have no mark because the stored 1 is the mark.
constexpr OptionRule optionRules[] = {
    // Decoder and output format.
    /*  1 */ keywordOption("-SPDIF", spdifModes, spdifModeLengths, MEMBER(outputMode),
                           FLAG(outputModeSet)),
    /*  2 */ ownFunction("-MutePCM", unsignedValue, none, parseMutePcm),
    /*  3 */ ownFunction("-AudioCodecOutMode", unsignedValue, none, parseAudioCodecOutMode),
    /*  4 */
    keywordOption("-DualMode", dualModes, dualModeLengths, MEMBER(dualMode), FLAG(dualModeSet)),
    /*  5 */ uncheckedOption("-BassMode", MEMBER(bassMode), FLAG(bassModeSet)),
    /*  6 */ switchOption("-LFE", MEMBER(lfe), FLAG(lfeSet)),
    /*  7 */ constantOption("-ltrt", 5, MEMBER(downmixMode), FLAG(downmixModeSet)),
    /*  8 */ constantOption("-loro", 4, MEMBER(downmixMode), FLAG(downmixModeSet)),
    /*  9 */ ownFunction("-SurroundAsStream", unsignedValue, none, parseSurroundAsStream),
    /* 10 */
    keywordOption("-SpeakerConfig", zkoutports_audio_channels, speakerNameLengths,
                  MEMBER(speakerConfig), FLAG(speakerConfigSet)),
    /* 11 */ ownFunction("-sf", signedValue, none, parseSampleFrequency),
    /* 12 */ ownFunction("-ExtClk", ValueKind::OptionalUnsigned, none, parseExternalClock),
    /* 13 */ switchOption("-SubcodeBit", MEMBER(subcodeBit), FLAG(subcodeBitSet)),
    /* 14 */ switchOption("-CenterUp", MEMBER(centerUp), FLAG(centerUpSet)),
    /* 15 */
    switchOption("-SPDIF16BitDownsample", MEMBER(spdif16BitDownsample),
                 FLAG(spdif16BitDownsampleSet)),
    /* 16 */ ownFunction("-I2StoSPDIF", unsignedValue, none, parseI2sToSpdif),
    /* 17 */ switchOption("-SerialOut", MEMBER(serialOut), FLAG(serialOutSet)),
    /* 18 */
    keywordOption("-KaraokeMode", karaokeModes, karaokeModeLengths, MEMBER(karaokeMode),
                  FLAG(karaokeModeSet)),
    /* 19 */
    uncheckedPairOption("-ChannelStatus", MEMBER(channelStatusMask), MEMBER(channelStatusValue),
                        FLAG(channelStatusSet)),
    /* 20 */ ownFunction("-MasterClockFactor", unsignedValue, none, parseMasterClockFactor),

    // Clock, I2S, routing and board.
    /* 21 */
    uncheckedPairOption("-AudioSpeed", MEMBER(audioSpeedN), MEMBER(audioSpeedM),
                        FLAG(audioSpeedSet)),
    /* 22 */ uncheckedOption("-I2SAlign", MEMBER(i2sFormat.align), BITS(i2sGivenMask, 0x01)),
    /* 23 */
    switchOption("-I2SClockInvert", MEMBER(i2sFormat.sclkInvert), BITS(i2sGivenMask, 0x02)),
    /* 24 */
    switchOption("-I2SFrameInvert", MEMBER(i2sFormat.frameInvert), BITS(i2sGivenMask, 0x04)),
    /* 25 */ switchOption("-I2SMSBFirst", MEMBER(i2sFormat.msbFirst), BITS(i2sGivenMask, 0x08)),
    /* 26 */ switchOption("-I2S16bit", MEMBER(i2sFormat.sample16Bit), BITS(i2sGivenMask, 0x10)),
    /* 27 */
    constantOption("-HDMISelect", 1, MEMBER(hdmiSelectI2s), noMark, MEMBER(hdmiSelectSpdif)),
    /* 28 */ constantOption("-HDMISelectI2S", 1, MEMBER(hdmiSelectI2s), noMark),
    /* 29 */ constantOption("-HDMISelectSPDIF", 1, MEMBER(hdmiSelectSpdif), noMark),
    /* 30 */ switchOption("-AltOutI2S", MEMBER(altOutI2s), FLAG(altOutI2sSet)),
    /* 31 */ switchOption("-AltOutSPDIF", MEMBER(altOutSpdif), FLAG(altOutSpdifSet)),
    /* 32 */ switchOption("-AltInI2S", MEMBER(altInI2s), FLAG(altInI2sSet)),
    /* 33 */ switchOption("-AltInSPDIF", MEMBER(altInSpdif), FLAG(altInSpdifSet)),
    /* 34 */ ownFunction("-ChannelDelay", unsignedValue, unsignedValue, parseChannelDelay),
    /* 35 */
    uncheckedPairOption("-Mute", MEMBER(muteGpio.gpio), MEMBER(muteGpio.level), FLAG(muteGpioSet)),
    /* 36 */
    uncheckedPairOption("-RouteAudio", MEMBER(routeAudioGpio.gpio), MEMBER(routeAudioGpio.level),
                        FLAG(routeAudioGpioSet)),

    // Post-processing.
    /* 37 */
    uncheckedOption("-CustomDownmix", MEMBER(customDownmixEnable), FLAG(customDownmixSet)),
    /* 38 */ switchOption("-PL2XOn", MEMBER(pl2x.on), BITS(pl2xGivenMask, 0x200)),
    /* 39 */ switchOption("-PL2XAutoEX", MEMBER(pl2x.autoEx), BITS(pl2xGivenMask, 0x400)),
    /* 40 */ switchOption("-PL2XAutoBalance", MEMBER(pl2x.autoBalance), BITS(pl2xGivenMask, 0x002)),
    /* 41 */ switchOption("-PL2XShelfFilter", MEMBER(pl2x.shelfFilter), BITS(pl2xGivenMask, 0x008)),
    /* 42 */ switchOption("-PL2XRsPolarity", MEMBER(pl2x.rsPolarity), BITS(pl2xGivenMask, 0x020)),
    /* 43 */ switchOption("-PL2XPanorama", MEMBER(pl2x.panorama), BITS(pl2xGivenMask, 0x040)),
    /* 44 */
    uncheckedOption("-PL2XCenterWidth", MEMBER(pl2x.centerWidth), BITS(pl2xGivenMask, 0x080)),
    /* 45 */
    switchOption("-PL2XInvertedMatrix", MEMBER(pl2x.invertedMatrix), BITS(pl2xGivenMask, 0x100)),
    /* 46 */ uncheckedOption("-PL2XDimension", MEMBER(pl2x.dimension), BITS(pl2xGivenMask, 0x004)),
    /* 47 */ uncheckedOption("-PL2XMode", MEMBER(pl2x.mode), BITS(pl2xGivenMask, 0x001)),
    /* 48 */
    uncheckedOption("-PL2XPCMScaleFactor", MEMBER(pl2x.pcmScaleFactor), BITS(pl2xGivenMask, 0x010)),
    /* 49 */ switchOption("-PPMixModeOn", MEMBER(ppMix.mixModeOn), BITS(ppMixGivenMask, 0x1)),
    /* 50 */ switchOption("-PPMixModeRedirect", MEMBER(ppMix.redirect), BITS(ppMixGivenMask, 0x2)),
    /* 51 */ switchOption("-PPDownMix", MEMBER(ppDownMix), FLAG(ppDownMixSet)),

    // Back to the board, then the volumes and the pads.
    /* 52 */ ownFunction("-MClkOnRClk", unsignedValue, none, parseMclkOnRclk),
    /* 53 */ ownFunction("-ChannelVolume", unsignedValue, signedValue, parseChannelVolume),
    /* 54 */ ownFunction("-Volume", signedValue, none, parseVolume),
    /* 55 */ switchOption("-BypassI2S", MEMBER(bypassI2s), FLAG(bypassI2sSet)),
    /* 56 */ switchOption("-BypassSPDIF", MEMBER(bypassSpdif), FLAG(bypassSpdifSet)),
    /* 57 */ switchOption("-DataPads", MEMBER(dataPads), FLAG(dataPadsSet)),
    /* 58 */ switchOption("-SPDIFPad", MEMBER(spdifPad), FLAG(spdifPadSet)),
};

#undef MEMBER
#undef FLAG
#undef BITS

namespace {

// Chains the rules of each name length in table order, back to front, so
// that each group starts with its first rule.
constexpr RulesByNameLength groupByNameLength() {
    RulesByNameLength index{};
    // Zero is a valid rule number, so an unused length needs noRule as its end mark. The next
    // entries need no such fill, since the loop below writes each of them.
    for (uint8_t &first : index.first) {
        first = noRule;
    }
    // The test comes before the decrement takes effect, so the body sees optionCount - 1 down to 0
    // and the unsigned counter never wraps inside it.
    for (uint32_t k = optionCount; k-- > 0;) {
        const uint32_t length = optionRules[k].nameLength;
        // The old head must be saved before it is replaced; otherwise a rule would follow itself
        // and the lookup would never end. For length 5 the loop meets index 34 ("-Mute"), then 7
        // ("-loro"), then 6 ("-ltrt"), which leaves the chain 6, 7, 34, noRule.
        index.next[k] = index.first[length];
        index.first[length] = static_cast<uint8_t>(k);
    }
    return index;
}

constexpr bool namesFitIndex() {
    for (const OptionRule &rule : optionRules) {
        // The array of chain heads has longestComparedText + 1 entries, so a name of exactly that
        // length still has a slot.
        if (rule.nameLength > longestComparedText) {
            return false;
        }
    }
    return true;
}
static_assert(namesFitIndex(), "no option name is longer than longestComparedText");
// The limit is strict because 0xFF marks the end of a chain and cannot also be a rule number. It
// also makes the narrowing to uint8_t lossless.
static_assert(optionCount < noRule, "rule numbers fit the index");

} // namespace

// This is constant data that needs no set-up call, but it must stay below the table it is computed
// from.
constexpr RulesByNameLength rulesByNameLength = groupByNameLength();

namespace {

constexpr bool sameText(const char *a, const char *b) {
    uint32_t k = 0;
    while (a[k] != '\0' && a[k] == b[k]) {
        ++k;
    }
    // The loop ends at the first difference or at the end of a, so equality here means both texts
    // ended together. "-Mute" against "-MutePCM" stops at index 5 with a terminator against 'P'
    // and gives false.
    return a[k] == b[k];
}

// Row n of the rules is row n of the help table, so the help lists the
// options in the order the parser tries them.
constexpr bool rulesFollowHelpTable() {
    for (uint32_t k = 0; k < optionCount; ++k) {
        // Only the names are compared; the rest of a help row can change freely.
        if (!sameText(optionRules[k].name, optionDescriptionTable[k].name)) {
            return false;
        }
    }
    return true;
}

constexpr bool namesUnique() {
    for (uint32_t a = 0; a < optionCount; ++a) {
        // Starting at a + 1 tests each pair once and never a name against itself. The lookup
        // returns the first match, so a second rule with the same name would never be reached.
        for (uint32_t b = a + 1; b < optionCount; ++b) {
            if (sameText(optionRules[a].name, optionRules[b].name)) {
                return false;
            }
        }
    }
    return true;
}

// The table's bound is counted from its rows, so a forgotten row cannot pass as a zero-filled one
// with a null name and handler.
static_assert(sizeof optionRules / sizeof optionRules[0] == optionCount, "one rule per option");
// storeMember writes one byte or one 32-bit word.
constexpr bool storableSize(Member member) {
    // Size 0 stands for noMember. storeMember writes four bytes for any size other than 1, so a
    // two-byte member would have its neighbour overwritten.
    return member.size == 0 || member.size == 1 || member.size == 4;
}

constexpr bool membersStorable() {
    for (const OptionRule &rule : optionRules) {
        // Options with their own function pass with two empty members; what those functions write
        // is outside this check.
        if (!storableSize(rule.target) || !storableSize(rule.second)) {
            return false;
        }
    }
    return true;
}

static_assert(rulesFollowHelpTable(), "the rules follow the help table row by row");
static_assert(membersStorable(), "every member a rule names is 1 or 4 bytes");
static_assert(namesUnique(), "no two options share a name");

} // namespace
} // namespace outports_audio
