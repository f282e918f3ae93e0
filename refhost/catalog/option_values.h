// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What the reference host knows about the values of the library's options:
// how many each one takes and how each is converted, to explain a refusal
// and to refuse a number that is no number before anything is applied.
#ifndef OUTPORTS_AUDIO_REFHOST_OPTION_VALUES_H
#define OUTPORTS_AUDIO_REFHOST_OPTION_VALUES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace refhost {

// The library's options, as many as the rows of its help table. The public
// header gives the count only at run time (OutportsAudioGetOptionsDescription),
// so the tool keeps it for the static_asserts of its own tables; the tests compare
// those tables, option by option, with the library's.
constexpr uint32_t libraryOptionCount = 58;

// How the library reads one value: converted by ZKasciiToUInt32 or
// ZKasciiToInt32, or compared with the option's keywords.
enum class ValueKind { Unsigned, Signed, Keyword };

struct ValueCount {
    uint32_t count; // values the option takes
    bool optional;  // "-ExtClk": its one value may be left out
};

// The number of values that the library option name takes. The help table's
// usage texts do not say it reliably ("-MutePCM" takes a value and shows none).
ValueCount valueCountOf(const std::string &name);

// The kind of the library option name's value at position (from 0); none for
// an unknown name or a position past its values.
std::optional<ValueKind> valueKindOf(const std::string &name, uint32_t position);

// True when the SDK conversion of the kind accepts text (keywords always do).
bool convertsAsNumber(ValueKind kind, const std::string &text);

// True when text is a minus sign before what the unsigned conversion takes: a
// number, but none that an unsigned value can be.
bool isNegativeNumber(const std::string &text);

// The library options the host knows, in the order of its table.
std::vector<std::string> knownOptionNames();

} // namespace refhost

#endif
