// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Shared pieces of the options and parser tests: argument vectors whose texts
// each own an exactly-sized heap block (so AddressSanitizer sees any read past
// a text's end or past the vector), records filled with a pattern before Init,
// and one table-row shape with its runner, which checks every byte of the
// record and the index after each call.
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_PARSE_FIXTURE_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_PARSE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "outports_audio.h"
#include "support/record_members.h"

namespace outports_audio_test {

// The pattern byte written over a record before Init: a member that Init
// forgets keeps it and shows up as 0xAA.
inline constexpr unsigned char fillByte = 0xAA;

// An argument vector as a host hands it over. A null entry in the list stays a
// null pointer in the vector.
class ArgumentVector {
  public:
    ArgumentVector(std::initializer_list<const char *> texts)
        : ArgumentVector(std::vector<const char *>(texts)) {}

    explicit ArgumentVector(const std::vector<const char *> &texts)
        : count_(static_cast<uint32_t>(texts.size())), pointers_(new char *[texts.size()]) {
        for (size_t i = 0; i < texts.size(); ++i) {
            pointers_[i] = nullptr;
            if (texts[i] != nullptr) {
                size_t size = std::strlen(texts[i]) + 1;
                texts_.emplace_back(new char[size]);
                std::memcpy(texts_.back().get(), texts[i], size);
                pointers_[i] = texts_.back().get();
            }
        }
    }

    uint32_t count() const { return count_; }
    char *const *data() const { return pointers_.get(); }
    const char *at(uint32_t i) const { return pointers_[i]; }

  private:
    uint32_t count_;
    std::unique_ptr<char *[]> pointers_;
    std::vector<std::unique_ptr<char[]>> texts_;
};

// A record filled with fill and then initialised.
inline OutportsAudioOptions initialisedRecord(unsigned char fill = fillByte) {
    OutportsAudioOptions options;
    std::memset(&options, fill, sizeof options);
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    return options;
}

// Asserts that two records hold the same bytes, padding included, and names
// the members that differ when they do not.
inline ::testing::AssertionResult sameBytes(const OutportsAudioOptions &expected,
                                            const OutportsAudioOptions &actual) {
    if (std::memcmp(&expected, &actual, sizeof expected) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "record differs in: " << differingMembers(expected, actual, true);
}

// Parses the argument at index start and checks that the call refused it:
// the status, the index and every byte of the record are as expected.
inline void expectRefused(const ArgumentVector &args, uint32_t start, OutportsAudioOptions &record,
                          Status expectedStatus = StatusBadValue) {
    OutportsAudioOptions before;
    std::memcpy(&before, &record, sizeof before);
    uint32_t index = start;
    EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record),
              expectedStatus);
    EXPECT_EQ(index, start);
    EXPECT_TRUE(sameBytes(before, record));
}

// Parses a whole command line from index 0, one option per call, as a host
// does; every call must succeed.
inline void parseAll(const ArgumentVector &args, OutportsAudioOptions &record) {
    uint32_t index = 0;
    while (index < args.count()) {
        uint32_t before = index;
        ASSERT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), StatusOk)
            << "at argument " << before << " \"" << args.at(before) << "\"";
    }
}

using RecordEdit = void (*)(OutportsAudioOptions &);

// One row of a parser table. The option stands at index 0 of args. For an
// accepted row, expect applies the stores that the option must make to a copy
// of the record before the call; every other byte must stay as it was. For a
// refused row (status not StatusOk) expect is null and advance 0: the record
// and the index must be unchanged. prepare, when given, changes the fresh
// record before the call.
struct ParseCase {
    const char *label;
    std::vector<const char *> args;
    Status status;
    uint32_t advance;
    RecordEdit expect;
    RecordEdit prepare = nullptr;
};

// Prints a row as its label and arguments in test names and failures.
inline void PrintTo(const ParseCase &row, std::ostream *os) {
    *os << row.label << ":";
    for (const char *text : row.args) {
        if (text == nullptr) {
            *os << " <null>";
        } else {
            *os << " \"" << text << "\"";
        }
    }
}

// An accepted row: the option and its values are consumed (advance) and the
// record changes exactly as expect says.
inline ParseCase accepted(const char *label, std::vector<const char *> args, uint32_t advance,
                          RecordEdit expect, RecordEdit prepare = nullptr) {
    return ParseCase{label, std::move(args), StatusOk, advance, expect, prepare};
}

// A refused row: StatusBadValue, index and every byte of the record unchanged.
inline ParseCase refused(const char *label, std::vector<const char *> args,
                         RecordEdit prepare = nullptr) {
    return ParseCase{label, std::move(args), StatusBadValue, 0, nullptr, prepare};
}

// The stores of an accepted row, as statements on the expected record o:
// STORES(o.lfe = 1, o.lfeSet = 1).
#define STORES(...) [](OutportsAudioOptions &o) { __VA_ARGS__; }

inline void runParseCase(const ParseCase &row) {
    ArgumentVector args(row.args);
    OutportsAudioOptions record = initialisedRecord();
    if (row.prepare != nullptr) {
        row.prepare(record);
    }
    OutportsAudioOptions expected;
    std::memcpy(&expected, &record, sizeof expected);
    if (row.expect != nullptr) {
        row.expect(expected);
    }
    uint32_t index = 0;
    EXPECT_EQ(OutportsAudioParseOptions(args.count(), args.data(), &index, &record), row.status);
    EXPECT_EQ(index, row.advance);
    EXPECT_TRUE(sameBytes(expected, record));
}

// A test-name suffix from a row label: letters and digits kept, the rest '_'.
inline std::string caseName(const char *label, size_t index) {
    std::string name = std::to_string(index) + "_";
    for (const char *c = label; *c != '\0'; ++c) {
        bool alnum =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        name += alnum ? *c : '_';
    }
    return name;
}

// The fixture of every parser table: INSTANTIATE a derived suite over a
// vector of ParseCase rows.
class ParseCaseTest : public ::testing::TestWithParam<ParseCase> {};

struct ParseCaseName {
    std::string operator()(const ::testing::TestParamInfo<ParseCase> &info) const {
        return caseName(info.param.label, info.index);
    }
};

} // namespace outports_audio_test

#endif
