// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A payload as the trace, --get and the comparisons show it: each field of
// its catalogue layout decoded, and the difference of two values of a field.
#ifndef OUTPORTS_AUDIO_REFHOST_PAYLOAD_FORMAT_H
#define OUTPORTS_AUDIO_REFHOST_PAYLOAD_FORMAT_H

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"

namespace refhost {

// One decoded field: its name, the text shown in the trace and the number that
// the JSON output carries (byte lists carry their hex text instead).
struct DecodedField {
    std::string name;
    std::string text;
    bool isNumber;
    uint64_t number;
    bool isAddress = false; // differs from run to run
    // An enumerated field (dual mode, downmix mode, speakers, ...) names its
    // value: symbol is that name, or "?" for a value the enumeration lacks.
    bool isEnumerated = false;
    std::string symbol = {};
};

// A gain field's value in dB, and as the trace shows it: "-5.0172"; withSign
// puts "+" before a value that is not negative, as a difference shows it.
double gainDecibels(uint64_t gain);
std::string decibelText(double decibels, bool withSign = false);

// The difference of a number, read less written, as --verify and
// --check-backend show it: "+0.0007 dB (+0x329E)" for a gain, "-1 (0.1 ms)"
// for a delay, "+5" for any other number.
std::string differenceText(FieldFormat format, uint64_t written, uint64_t read);

// The fields of a payload; empty when the property is unknown or the size is
// not the one its layout describes.
std::vector<DecodedField> decodePayload(uint32_t module, uint32_t property,
                                        const std::vector<uint8_t> &payload);

// The payload with its address fields as zeros: the coefficient table that
// 4211 points to lies wherever the loader put the library, a new place in
// every run. Unchanged when the property is unknown or the size is not its own.
std::vector<uint8_t> withoutAddresses(uint32_t module, uint32_t property,
                                      const std::vector<uint8_t> &payload);

} // namespace refhost

#endif
