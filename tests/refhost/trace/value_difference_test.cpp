// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A read back's differences as text: --verify gives the "off by" of an
// amount only, --check-backend that of every number.
#include <gtest/gtest.h>

#include <string>

#include "catalog/property_catalog.h"
#include "trace/value_difference.h"

namespace {

using refhost::OffByShown;

// Builds a successful write to engine 0's module, with the size always equal to the payload's
// length.
refhost::PropertyCall call(uint32_t property, refhost::Bytes payload) {
    // Read before the payload is moved from; the cast is explicit because braces reject a
    // narrowing conversion.
    const auto size = static_cast<uint32_t>(payload.size());
    return {true, refhost::engineModuleIdOf(0), property, size, std::move(payload), StatusOk};
}

constexpr uint32_t karaoke = 4212; // its field is a name
constexpr uint32_t volume = 4193;  // channel and gain, amounts both

// One row: the payload bytes of both sides, least significant first, and the exact text expected
// for the chosen offBy.
struct TextCase {
    const char *name;
    uint32_t property;
    refhost::Bytes written;
    refhost::Bytes read;
    OffByShown offBy;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const TextCase &row, std::ostream *out) {
    *out << row.name;
}

class WrittenReadText : public testing::TestWithParam<TextCase> {};

TEST_P(WrittenReadText, ShowsTheOffByItIsAskedFor) {
    const TextCase &row = GetParam();
    // The read bytes are wrapped as a write too, so the two calls can differ only in their
    // payloads.
    const std::vector<refhost::ValueDifference> differences =
        refhost::payloadDifferences(call(row.property, row.written), call(row.property, row.read),
                                    refhost::AddressBytes::Compared);
    EXPECT_EQ(refhost::writtenReadText(differences, row.offBy), row.text);
}

// The offset is read minus written: karaoke 3 to 0 gives -3, channel 3 to 4 gives +1. The volume
// row's last four bytes match, so gain stays out of the text. Row names become test names, so they
// must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fields, WrittenReadText,
    testing::Values(TextCase{"nameForAmounts",
                             karaoke,
                             {3, 0, 0, 0},
                             {0, 0, 0, 0},
                             OffByShown::ForAmounts,
                             "karaokeMode written mix, read novocal"},
                    TextCase{"nameForEveryNumber",
                             karaoke,
                             {3, 0, 0, 0},
                             {0, 0, 0, 0},
                             OffByShown::ForEveryNumber,
                             "karaokeMode written mix, read novocal, off by -3"},
                    TextCase{"amountForAmounts",
                             volume,
                             {3, 0, 0, 0, 0, 0, 0, 0x10},
                             {4, 0, 0, 0, 0, 0, 0, 0x10},
                             OffByShown::ForAmounts,
                             "channel written 3, read 4, off by +1"}),
    [](const testing::TestParamInfo<TextCase> &info) { return info.param.name; });

} // namespace
