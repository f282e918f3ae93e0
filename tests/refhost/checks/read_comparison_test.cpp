// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A read-back compared with what was written: a field that a register may
// quantise passes as within tolerance up to the edge of its tolerance and
// not one unit past it; any other field must read back exactly.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/check_session.h"
#include "outports_audio.h"

namespace {

using refhost::Comparison;

// A payload of property's catalogue size, with 32-bit words at byte offsets.
refhost::PropertyCall call(uint32_t property, uint32_t size,
                           const std::vector<std::pair<uint32_t, uint32_t>> &words) {
    refhost::Bytes payload(size, 0);
    for (const auto &[offset, word] : words) {
        std::memcpy(payload.data() + offset, &word, sizeof word);
    }
    return {true, refhost::engineModuleIdOf(0), property, size, payload, StatusOk};
}

struct ComparedCase {
    const char *name;
    refhost::PropertyCall written;
    refhost::PropertyCall read;
    Comparison expected;
    std::string text; // the start of differencesText, when they differ
};

void PrintTo(const ComparedCase &row, std::ostream *out) {
    *out << row.name;
}

constexpr uint32_t volume = 4193;
constexpr uint32_t delay = 4194;
constexpr uint32_t downmix = 4211; // its coefficient table is an address

// An address as the payload format shows it: every digit of the host's
// pointer width (the low word is the test's; the rest are zeros, little-endian).
std::string addressText(uint32_t low) {
    char digits[2 * sizeof(uintptr_t) + 1];
    std::snprintf(digits, sizeof digits, "%0*" PRIxPTR, static_cast<int>(2 * sizeof(uintptr_t)),
                  static_cast<uintptr_t>(low));
    return std::string("0x") + digits;
}

class ReadComparison : public testing::TestWithParam<ComparedCase> {};

TEST_P(ReadComparison, FollowsTheFieldsTolerance) {
    const refhost::ReadComparison compared =
        refhost::compareRead(GetParam().written, GetParam().read);
    EXPECT_EQ(compared.comparison, GetParam().expected);
    const std::string text = refhost::differencesText(compared.differences);
    EXPECT_EQ(text.substr(0, GetParam().text.size()), GetParam().text) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReadComparison,
    testing::Values(
        ComparedCase{"same", call(volume, 8, {{0, 3}, {4, 0x08FACD62}}),
                     call(volume, 8, {{0, 3}, {4, 0x08FACD62}}), Comparison::Same, ""},
        ComparedCase{
            "gainAtTheEdge", call(volume, 8, {{0, 3}, {4, 0x08FA0000}}),
            call(volume, 8, {{0, 3}, {4, 0x08FAFFFF}}), Comparison::WithinTolerance,
            "gain written 0x08FA0000(-5.0202dB), read 0x08FAFFFF(-5.0164dB), off by +0.0038 dB "
            "(+0xFFFF)"},
        ComparedCase{"gainOnePast", call(volume, 8, {{0, 3}, {4, 0x08FA0000}}),
                     call(volume, 8, {{0, 3}, {4, 0x08FB0000}}), Comparison::Differs,
                     "gain written 0x08FA0000(-5.0202dB), read 0x08FB0000(-5.0164dB)"},
        ComparedCase{
            "gainBelow", call(volume, 8, {{0, 3}, {4, 0x08FACD62}}),
            call(volume, 8, {{0, 3}, {4, 0x08FA0000}}), Comparison::WithinTolerance,
            "gain written 0x08FACD62(-5.0172dB), read 0x08FA0000(-5.0202dB), off by -0.0030 dB "
            "(-0xCD62)"},
        ComparedCase{"channelIsExact", call(volume, 8, {{0, 3}, {4, 0x10000000}}),
                     call(volume, 8, {{0, 4}, {4, 0x10000000}}), Comparison::Differs,
                     "channel written 3, read 4, off by +1"},
        ComparedCase{"delayOneUnit", call(delay, 36, {{4, 23}}), call(delay, 36, {{4, 22}}),
                     Comparison::WithinTolerance, "delay1 written 23, read 22, off by -1 (0.1 ms)"},
        ComparedCase{"delayTwoUnits", call(delay, 36, {{4, 23}}), call(delay, 36, {{4, 25}}),
                     Comparison::Differs, "delay1 written 23, read 25, off by +2 (0.1 ms)"},
        // One field within tolerance does not excuse another that differs.
        ComparedCase{"toleratedBesideExact", call(delay, 36, {{4, 23}, {32, 48000}}),
                     call(delay, 36, {{4, 24}, {32, 44100}}), Comparison::Differs,
                     "delay1 written 23, read 24, off by +1 (0.1 ms); sampleFrequency written "
                     "48000, read 44100"},
        // The engine holds the address it was given, and a read back shows it.
        ComparedCase{"addressIsCompared",
                     call(downmix, sizeof(CustomDownmixSettings),
                          {{0, 35}, {offsetof(CustomDownmixSettings, coefficients), 0x1000}}),
                     call(downmix, sizeof(CustomDownmixSettings),
                          {{0, 35}, {offsetof(CustomDownmixSettings, coefficients), 0x2000}}),
                     Comparison::Differs,
                     "coefficients written " + addressText(0x1000) + ", read " +
                         addressText(0x2000)}),
    [](const testing::TestParamInfo<ComparedCase> &info) { return info.param.name; });

} // namespace
