// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The last write to each value, as --verify and --check-backend read them
// back: in the order of the first writes, with the last write's payload and
// status, each index of an indexed property apart only when asked.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/property_catalog.h"
#include "trace/last_writes.h"

namespace {

using refhost::PropertyCall;
using refhost::ValuesOf;

constexpr uint32_t volume = 4193; // indexed by its first word, the channel
constexpr uint32_t opening = 4200;

PropertyCall write(uint32_t module, uint32_t property, refhost::Bytes payload,
                   Status status = StatusOk) {
    const auto size = static_cast<uint32_t>(payload.size());
    return {true, module, property, size, std::move(payload), status};
}

// What a write is told apart by in the tests below: its payload's last byte.
std::vector<uint8_t> tagsOf(const std::vector<PropertyCall> &writes) {
    std::vector<uint8_t> tags;
    for (const PropertyCall &call : writes) {
        tags.push_back(call.payload.back());
    }
    return tags;
}

TEST(LastWrites, KeepTheLastWriteOfEachValueInTheOrderOfTheFirst) {
    const uint32_t engine0 = refhost::engineModuleIdOf(0);
    const uint32_t engine1 = refhost::engineModuleIdOf(1);
    PropertyCall read = write(engine0, opening, {0, 0, 0, 9});
    read.isWrite = false;
    const std::vector<PropertyCall> calls = {
        write(engine0, volume, {3, 0, 0, 0, 0, 0, 0, 1}),
        write(engine0, opening, {3, 0, 0, 2}),
        write(engine0, volume, {4, 0, 0, 0, 0, 0, 0, 3}),
        write(engine1, volume, {3, 0, 0, 0, 0, 0, 0, 4}),
        read,
        // A refused write is the last one all the same, and one of another
        // size names no channel.
        write(engine0, volume, {3, 0, 0, 0, 0, 0, 0, 5}, StatusBadValue),
        write(engine0, volume, {4, 0, 0, 0, 0, 6}),
    };
    EXPECT_EQ(tagsOf(refhost::lastWrites(calls, ValuesOf::EachProperty)),
              (std::vector<uint8_t>{6, 2, 4}));
    const std::vector<PropertyCall> eachIndex = refhost::lastWrites(calls, ValuesOf::EachIndex);
    EXPECT_EQ(tagsOf(eachIndex), (std::vector<uint8_t>{5, 2, 3, 4, 6}));
    EXPECT_EQ(eachIndex[0].status, StatusBadValue);
    EXPECT_EQ(refhost::writtenValueOf(eachIndex[2]).index, 4u);
    EXPECT_EQ(refhost::writtenValueOf(eachIndex[4]).index, 0u);
}

} // namespace
