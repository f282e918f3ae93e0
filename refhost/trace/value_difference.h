// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// One thing that differs between two sides of a comparison, in one shape for
// every comparison the tool makes: a golden call against this run's (--expect,
// --compare), a value read back against the one written (--verify,
// --check-backend). A script reads every difference the same way, whichever
// action printed it.
#ifndef OUTPORTS_AUDIO_REFHOST_VALUE_DIFFERENCE_H
#define OUTPORTS_AUDIO_REFHOST_VALUE_DIFFERENCE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"
#include "trace/property_trace.h"

namespace refhost {

struct ValueDifference {
    // A member of a call ("status", "property", ...), a decoded field by its
    // catalogue name ("downmixMode"), or "payload" for bytes that no field
    // covers.
    std::string name;
    // Each side as the text output shows it, and as the JSON trace does (a
    // number, a hex text, a boolean, a list). Expected is what was written,
    // actual what was read back.
    std::string expectedText;
    std::string actualText;
    nlohmann::json expectedValue;
    nlohmann::json actualValue;
    // The field's tolerance covers the difference (a register that quantises
    // a gain or a delay); never for an exact field or a member.
    bool withinTolerance = false;
    // A number of a field: actual less expected, in raw units, the same as
    // text ("+0.0038 dB (+0xFFFF)", "-1 (0.1 ms)", "+5"), and for a gain in dB.
    std::optional<int64_t> difference = std::nullopt;
    std::string offBy = {};
    std::optional<double> decibels = std::nullopt;
    // A count, delay or gain, whose difference is an amount; flags, masks and
    // names only differ.
    bool isAmount = false;
};

// Whether a comparison looks at the bytes of an address (4211's coefficient
// table): a golden trace's lie wherever the loader put the library in the run
// that made it, a read back's are what the engine holds.
enum class AddressBytes { Ignored, Compared };

// What differs between the payloads of two calls: each decoded field that
// differs, in the catalogue's order, with the numbers of a field apart; or,
// when no field does (only bytes outside every field differ) or the two
// cannot be decoded alike (other properties, a size that is not the
// catalogue's), "payload" with both payloads in hex. Empty when the payloads
// are the same.
std::vector<ValueDifference> payloadDifferences(const PropertyCall &expected,
                                                const PropertyCall &actual, AddressBytes addresses);

// Which differences of numbers a text shows with their "off by": those of
// amounts (a count, a delay, a gain), as --verify shows them, or those of
// every number, flags and names included, as --check-backend does.
enum class OffByShown { ForAmounts, ForEveryNumber };

// A read back's differences as text, each what was written beside what was
// read: "gain written 0x08FA0000(-5.0202dB), read 0x08FAFFFF(-5.0164dB), off
// by +0.0038 dB (+0xFFFF); channel written 3, read 4, off by +1".
std::string writtenReadText(const std::vector<ValueDifference> &differences, OffByShown offBy);

// How a comparison named its two sides before the shape was shared: a golden
// comparison "expected" and "actual" as texts, a read-back "written" and
// "read" as values. Both keep their members beside the shared ones.
enum class DifferenceSides { ExpectedActual, WrittenRead };

// The JSON object of a difference: name, expectedValue, actualValue,
// expectedText, actualText, withinTolerance, and for a number difference,
// offBy and for a gain differenceDb; then the members of sides. Texts are
// shown as shownInJson gives them: a golden file may hold anything.
nlohmann::ordered_json differenceObject(const ValueDifference &difference, DifferenceSides sides);

} // namespace refhost

#endif
