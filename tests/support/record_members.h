// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The members of OutportsAudioOptions as data: name, offset and size of each,
// so that tests can compare two records member by member (skipping the
// compiler's padding) and name the member where two records differ.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_RECORD_MEMBERS_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_RECORD_MEMBERS_H

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "outports_audio.h"

namespace outports_audio_test {

// Finds where two option records differ by walking a constant table that gives the byte range of
// each listed member. A macro turns one member expression into a table entry; differingMembers
// then takes the entries in order, compares each range as raw bytes and gathers the names of those
// that differ. When padding is asked for, it also compares the gaps between the ranges and the
// tail after the last one. The gap check relies on entries in ascending offset, so a member added
// to the record needs an entry at its declared place.
struct RecordMember {
    const char *name;
    // Counted in bytes from the start of the whole record, for the nested customDownmix entries
    // too.
    size_t offset;
    size_t size;
};

// sizeof does not evaluate its operand, so declval can stand for a record without one being built.
// Because m is pasted in as a member expression, a dotted path works as well as a plain name, and
// #m keeps the dot in the reported name.
#define OUTPORTS_AUDIO_TEST_MEMBER(m)                                                              \
    RecordMember {                                                                                 \
#m, offsetof(OutportsAudioOptions, m), sizeof(std::declval <OutportsAudioOptions &>().m)   \
    }

// Every top-level member, in declaration order. customDownmix is split into
// its two members: a 64-bit host pads between them.
inline constexpr RecordMember recordMembers[] = {
    OUTPORTS_AUDIO_TEST_MEMBER(engineIndex),
    OUTPORTS_AUDIO_TEST_MEMBER(outputMode),
    OUTPORTS_AUDIO_TEST_MEMBER(outputModeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(dualMode),
    OUTPORTS_AUDIO_TEST_MEMBER(dualModeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(bassMode),
    OUTPORTS_AUDIO_TEST_MEMBER(bassModeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(lfe),
    OUTPORTS_AUDIO_TEST_MEMBER(lfeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(downmixMode),
    OUTPORTS_AUDIO_TEST_MEMBER(downmixModeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(speakerConfig),
    OUTPORTS_AUDIO_TEST_MEMBER(speakerConfigSet),
    OUTPORTS_AUDIO_TEST_MEMBER(sampleFrequency),
    OUTPORTS_AUDIO_TEST_MEMBER(externalClock),
    OUTPORTS_AUDIO_TEST_MEMBER(externalClockFrequency),
    OUTPORTS_AUDIO_TEST_MEMBER(masterClockFactor),
    OUTPORTS_AUDIO_TEST_MEMBER(masterClockFactorSet),
    OUTPORTS_AUDIO_TEST_MEMBER(audioSpeedN),
    OUTPORTS_AUDIO_TEST_MEMBER(audioSpeedM),
    OUTPORTS_AUDIO_TEST_MEMBER(audioSpeedSet),
    OUTPORTS_AUDIO_TEST_MEMBER(subcodeBit),
    OUTPORTS_AUDIO_TEST_MEMBER(subcodeBitSet),
    OUTPORTS_AUDIO_TEST_MEMBER(centerUp),
    OUTPORTS_AUDIO_TEST_MEMBER(centerUpSet),
    OUTPORTS_AUDIO_TEST_MEMBER(spdif16BitDownsample),
    OUTPORTS_AUDIO_TEST_MEMBER(spdif16BitDownsampleSet),
    OUTPORTS_AUDIO_TEST_MEMBER(channelStatusMask),
    OUTPORTS_AUDIO_TEST_MEMBER(channelStatusValue),
    OUTPORTS_AUDIO_TEST_MEMBER(channelStatusSet),
    OUTPORTS_AUDIO_TEST_MEMBER(i2sToSpdif),
    OUTPORTS_AUDIO_TEST_MEMBER(i2sToSpdifSet),
    OUTPORTS_AUDIO_TEST_MEMBER(serialOut),
    OUTPORTS_AUDIO_TEST_MEMBER(serialOutSet),
    OUTPORTS_AUDIO_TEST_MEMBER(muteGpio),
    OUTPORTS_AUDIO_TEST_MEMBER(muteGpioSet),
    OUTPORTS_AUDIO_TEST_MEMBER(routeAudioGpio),
    OUTPORTS_AUDIO_TEST_MEMBER(routeAudioGpioSet),
    OUTPORTS_AUDIO_TEST_MEMBER(karaokeMode),
    OUTPORTS_AUDIO_TEST_MEMBER(karaokeModeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(pl2x),
    OUTPORTS_AUDIO_TEST_MEMBER(pl2xGivenMask),
    OUTPORTS_AUDIO_TEST_MEMBER(channelDelay),
    OUTPORTS_AUDIO_TEST_MEMBER(channelDelaySet),
    OUTPORTS_AUDIO_TEST_MEMBER(ppMix),
    OUTPORTS_AUDIO_TEST_MEMBER(ppMixGivenMask),
    OUTPORTS_AUDIO_TEST_MEMBER(i2sFormat),
    OUTPORTS_AUDIO_TEST_MEMBER(i2sGivenMask),
    OUTPORTS_AUDIO_TEST_MEMBER(hdmiSelectI2s),
    OUTPORTS_AUDIO_TEST_MEMBER(hdmiSelectSpdif),
    OUTPORTS_AUDIO_TEST_MEMBER(altOutI2s),
    OUTPORTS_AUDIO_TEST_MEMBER(altOutI2sSet),
    OUTPORTS_AUDIO_TEST_MEMBER(altOutSpdif),
    OUTPORTS_AUDIO_TEST_MEMBER(altOutSpdifSet),
    OUTPORTS_AUDIO_TEST_MEMBER(altInI2s),
    OUTPORTS_AUDIO_TEST_MEMBER(altInI2sSet),
    OUTPORTS_AUDIO_TEST_MEMBER(altInSpdif),
    OUTPORTS_AUDIO_TEST_MEMBER(altInSpdifSet),
    OUTPORTS_AUDIO_TEST_MEMBER(bypassI2s),
    OUTPORTS_AUDIO_TEST_MEMBER(bypassI2sSet),
    OUTPORTS_AUDIO_TEST_MEMBER(bypassSpdif),
    OUTPORTS_AUDIO_TEST_MEMBER(bypassSpdifSet),
    OUTPORTS_AUDIO_TEST_MEMBER(dataPads),
    OUTPORTS_AUDIO_TEST_MEMBER(dataPadsSet),
    OUTPORTS_AUDIO_TEST_MEMBER(spdifPad),
    OUTPORTS_AUDIO_TEST_MEMBER(spdifPadSet),
    OUTPORTS_AUDIO_TEST_MEMBER(customDownmix.channelAssignment),
    OUTPORTS_AUDIO_TEST_MEMBER(customDownmix.coefficients),
    OUTPORTS_AUDIO_TEST_MEMBER(customDownmixEnable),
    OUTPORTS_AUDIO_TEST_MEMBER(customDownmixSet),
    OUTPORTS_AUDIO_TEST_MEMBER(ppDownMix),
    OUTPORTS_AUDIO_TEST_MEMBER(ppDownMixSet),
    OUTPORTS_AUDIO_TEST_MEMBER(mclkOnRclk),
    OUTPORTS_AUDIO_TEST_MEMBER(mclkOnRclkSet),
    OUTPORTS_AUDIO_TEST_MEMBER(channelVolume),
    OUTPORTS_AUDIO_TEST_MEMBER(volumeSet),
    OUTPORTS_AUDIO_TEST_MEMBER(reservedByte),
    OUTPORTS_AUDIO_TEST_MEMBER(reservedWord),
};

#undef OUTPORTS_AUDIO_TEST_MEMBER

// The names of the members whose bytes differ, comma-separated; with
// includePadding, bytes outside every member are reported by offset too.
// Empty when the two records agree.
inline std::string differingMembers(const OutportsAudioOptions &expected,
                                    const OutportsAudioOptions &actual, bool includePadding) {
    // Viewing the records as unsigned char allows each byte to be read whatever the member types
    // are, padding included.
    const auto *a = reinterpret_cast<const unsigned char *>(&expected);
    const auto *b = reinterpret_cast<const unsigned char *>(&actual);
    std::string result;
    auto append = [&result](const std::string &item) {
        // The separator goes before each item except the first: lfe followed by pl2x gives "lfe,
        // pl2x".
        result += result.empty() ? item : ", " + item;
    };
    // Offset just past the last member handled; bytes from here to the next member belong to no
    // entry.
    size_t covered = 0;
    for (const RecordMember &member : recordMembers) {
        // If one member ends at offset 5 and the next starts at 8, bytes 5, 6 and 7 are compared
        // here. A member left out of the table would show up as padding. With includePadding false
        // the body never runs.
        for (size_t offset = covered; includePadding && offset < member.offset; ++offset) {
            if (a[offset] != b[offset]) {
                append("padding at " + std::to_string(offset));
            }
        }
        // Bytes are compared, not values: a pointer member differs when the addresses differ, even
        // if the data behind them is equal. An array is named once, however many of its elements
        // differ.
        if (std::memcmp(a + member.offset, b + member.offset, member.size) != 0) {
            append(member.name);
        }
        // Moves on whether or not the member differed, so its own bytes are not reported again as
        // padding.
        covered = member.offset + member.size;
    }
    // The loop above looks only at gaps before a member, so the bytes between the last entry and
    // the end of the record need this pass.
    for (size_t offset = covered; includePadding && offset < sizeof(OutportsAudioOptions);
         ++offset) {
        if (a[offset] != b[offset]) {
            append("padding at " + std::to_string(offset));
        }
    }
    return result;
}

} // namespace outports_audio_test

#endif
