// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Fuzz target for OutportsAudioParseOptions: the input becomes an argument
// vector, and every call is checked against the parser's contract.
#include <string.h>

#include "fuzz_input.h"

namespace {

// Whether each argument is one of the 58 names, found once per input: the
// check runs after every call and must not cost more than the call.
std::vector<bool> namesAmong(const fuzz::ArgumentVector &args) {
    const OptionDescription *table = nullptr;
    uint32_t count = 0;
    FUZZ_CHECK(OutportsAudioGetOptionsDescription(&table, &count) == StatusOk);
    std::vector<bool> isName(args.count(), false);
    for (uint32_t at = 0; at < args.count(); ++at) {
        const char *text = args.argv()[at];
        const size_t length = text == nullptr ? 0 : strlen(text);
        for (uint32_t k = 0; k < count && length > 0 && !isName[at]; ++k) {
            isName[at] = table[k].name[0] == text[0] && strlen(table[k].name) == length &&
                         memcmp(text, table[k].name, length) == 0;
        }
    }
    return isName;
}

// One call at `index`. StatusOk moves the index on by 1, 2 or 3 and never
// past the count; any other result leaves the index and every byte of the
// record as they were. StatusUnknownOption comes exactly for a text that is
// none of the names, with or without a record.
Status parseOnce(const fuzz::ArgumentVector &args, const std::vector<bool> &isName, uint32_t index,
                 OutportsAudioOptions *options, uint32_t &next) {
    OutportsAudioOptions before;
    if (options != nullptr) {
        memcpy(&before, options, sizeof before);
    }
    next = index;
    const Status status = OutportsAudioParseOptions(args.count(), args.argv(), &next, options);
    FUZZ_CHECK(status == StatusOk || status == StatusUnknownOption || status == StatusBadValue);
    const char *text = args.argv()[index];
    if (text == nullptr) {
        FUZZ_CHECK(status == StatusBadValue);
    } else {
        FUZZ_CHECK((status == StatusUnknownOption) == !isName[index]);
    }
    if (status == StatusOk) {
        FUZZ_CHECK(options != nullptr);
        FUZZ_CHECK(next > index && next - index <= 3 && next <= args.count());
    } else {
        FUZZ_CHECK(next == index);
        FUZZ_CHECK(options == nullptr || memcmp(&before, options, sizeof before) == 0);
    }
    return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const fuzz::ArgumentVector args(data, size);
    const std::vector<bool> isName = namesAmong(args);
    OutportsAudioOptions options;
    memset(&options, 0xAA, sizeof options);
    FUZZ_CHECK(OutportsAudioInitOptions(&options) == StatusOk);

    // As a host walks its command line: on from where the option ended, or
    // past an argument the parser did not take.
    for (uint32_t index = 0, next = 0; index < args.count(); index = next) {
        if (parseOnce(args, isName, index, &options, next) != StatusOk) {
            next = index + 1;
        }
    }
    // At every position, on the record that the walk filled, and without a record.
    for (uint32_t index = 0, next = 0; index < args.count(); ++index) {
        parseOnce(args, isName, index, &options, next);
        parseOnce(args, isName, index, nullptr, next);
    }
    // The index past the end is refused and left alone.
    uint32_t end = args.count();
    FUZZ_CHECK(OutportsAudioParseOptions(args.count(), args.argv(), &end, &options) ==
               StatusBadValue);
    FUZZ_CHECK(end == args.count());
    return 0;
}
