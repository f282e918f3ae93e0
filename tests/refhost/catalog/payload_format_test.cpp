// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A payload is shown as the trace promises: each field of its layout
// decoded, only at its own size, and its address fields blanked for a
// comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalog/payload_format.h"

namespace {

// A gain is shown with its level to four decimals, 0x10000000 being 0 dB
// (20 log10 of the amplitude); a gain between the steps, as a board may
// answer, with its own level.
TEST(PayloadFormat, AGainShowsItsLevelToFourDecimals) {
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0x10000000, "0x10000000(0.0000dB)"},
        {0x08000000, "0x08000000(-6.0206dB)"},
        {0x40000000, "0x40000000(12.0412dB)"},
        {0x00110CB3, "0x00110CB3(-47.6129dB)"},
        {0, "0"},
    };
    for (const auto &[gain, text] : cases) {
        std::vector<uint8_t> payload(8, 0);
        std::memcpy(payload.data() + 4, &gain, sizeof gain);
        const std::vector<refhost::DecodedField> fields =
            refhost::decodePayload(0x1B, 4193, payload);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[1].text, text);
    }
}

// Only a payload of the property's own size is decoded: one byte too long,
// as --check-backend --probe-sizes sends, or too short, shows its bytes alone.
TEST(PayloadFormat, OnlyAPayloadOfItsOwnSizeIsDecoded) {
    const std::vector<uint8_t> frequency = {0x80, 0xBB, 0x00, 0x00};
    const std::vector<refhost::DecodedField> fields = refhost::decodePayload(0x1B, 4176, frequency);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].text, "48000");
    for (const std::vector<uint8_t> &payload :
         {std::vector<uint8_t>{0x80, 0xBB, 0x00, 0x00, 0x00}, std::vector<uint8_t>{0x80, 0xBB}}) {
        EXPECT_TRUE(refhost::decodePayload(0x1B, 4176, payload).empty()) << payload.size();
        EXPECT_EQ(refhost::withoutAddresses(0x1B, 4211, payload), payload);
    }
}

// Every byte of the coefficient table's address is blanked, whatever the
// loader's addresses look like on the board (a 32-bit one has no zero byte
// on top); the bytes around it are kept.
TEST(PayloadFormat, EveryByteOfTheCoefficientAddressIsBlanked) {
    const refhost::PropertyDescription &downmix = *refhost::findPropertyNumber(4211);
    const std::vector<uint8_t> payload(downmix.size, 0xFF);
    const std::vector<uint8_t> blanked = refhost::withoutAddresses(0x1B, 4211, payload);
    ASSERT_EQ(blanked.size(), payload.size());
    size_t zeros = 0;
    for (const refhost::PayloadField &field : downmix.fields) {
        for (uint32_t at = field.offset; at < field.offset + field.size; ++at) {
            const bool address = field.format == refhost::FieldFormat::Address;
            EXPECT_EQ(blanked[at], address ? 0 : 0xFF) << field.name << " byte " << at;
            zeros += blanked[at] == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(zeros, sizeof(void *));
}

} // namespace
