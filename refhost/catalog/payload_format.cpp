// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/payload_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "outports_audio.h"

namespace refhost {
namespace {

using F = FieldFormat;

// Reads a field in the processor's byte order. Widths of 1, 4 and 8 bytes are the ones it knows;
// another width yields 0, so decodeField takes byte lists out before it calls this.
uint64_t readNumber(const uint8_t *bytes, uint32_t size) {
    uint64_t value = 0;
    if (size == 1) {
        value = bytes[0];
    } else if (size == 4) {
        uint32_t word = 0;
        // The payload is a plain byte buffer with no promised alignment, so the word is copied
        // out, not read through a cast pointer.
        std::memcpy(&word, bytes, sizeof word);
        value = word;
    } else if (size == 8) {
        std::memcpy(&value, bytes, sizeof value);
    }
    return value;
}

// digits: the least number of hex digits shown, zeros in front.
std::string hexText(uint64_t value, int digits) {
    std::ostringstream text;
    // setw holds for the next output alone, so "0x" must go out before it. With digits 2, 5
    // becomes 0x05, while 0x1234 keeps all its digits.
    text << "0x" << std::hex << std::uppercase << std::setfill('0') << std::setw(digits) << value;
    return text.str();
}

const char *nameIn(const char *const *names, size_t count, uint64_t value) {
    // value comes straight from a payload, so it is checked before it indexes the table: with four
    // names, 4 gives null.
    return value < count ? names[value] : nullptr;
}

// Null has two meanings here: the format has no names, or this value has none. isEnumeration tells
// them apart, so a format with names must be listed in both.
const char *symbolicName(FieldFormat format, uint64_t value) {
    static const char *const dualModes[] = {"stereo", "left", "right", "mix"};
    static const char *const karaokeModes[] = {"novocal", "left", "right", "mix"};
    switch (format) {
    case F::DualMode:
        return nameIn(dualModes, 4, value);
    case F::KaraokeMode:
        return nameIn(karaokeModes, 4, value);
    case F::DownmixMode:
        // The codes 0, 4 and 5 leave gaps, hence no table; a value such as 1 has no name and is
        // shown in decimal.
        return value == 0 ? "auto" : value == 4 ? "loro" : value == 5 ? "ltrt" : nullptr;
    case F::Speakers:
        for (const SpeakerConfigEntry &row : zkoutports_audio_channels) {
            if (row.code == value) {
                return row.name;
            }
        }
        return nullptr;
    default:
        return nullptr;
    }
}

bool isEnumeration(FieldFormat format) {
    return format == F::DualMode || format == F::KaraokeMode || format == F::DownmixMode ||
           format == F::Speakers;
}

std::string gainText(uint64_t gain) {
    // The logarithm of 0 is minus infinity, so a zero gain is shown without a level.
    if (gain == 0) {
        return "0";
    }
    // Half of unity, 0x08000000, reads "0x08000000(-6.0206dB)".
    return hexText(gain, 8) + "(" + decibelText(gainDecibels(gain)) + fieldUnit(F::Gain) + ")";
}

std::string byteListText(const uint8_t *bytes, uint32_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint32_t i = 0; i < size; ++i) {
        // The high half of each byte comes first and nothing separates the bytes: 0x0A, 0xFF gives
        // "0aff".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// The caller must have checked the payload's size, as nothing here tests that the field lies
// inside it.
DecodedField decodeField(const PayloadField &field, const uint8_t *payload) {
    const uint8_t *bytes = payload + field.offset;
    // Must come before readNumber, which cannot read lists of 3 or 5 bytes.
    if (field.format == F::ByteList) {
        return {field.name, byteListText(bytes, field.size), false, 0};
    }
    const uint64_t value = readNumber(bytes, field.size);
    std::string text;
    const char *symbol = symbolicName(field.format, value);
    if (field.format == F::Hex) {
        text = hexText(value, 2);
    } else if (field.format == F::Address) {
        text = hexText(value, static_cast<int>(2 * field.size));
    } else if (field.format == F::Gain) {
        text = gainText(value);
    } else if (symbol != nullptr) {
        text = symbol;
    } else {
        text = std::to_string(value);
    }
    // symbol is "?" for plain numbers too, so isEnumerated has to be looked at before it.
    return {field.name,
            text,
            true,
            value,
            field.format == F::Address,
            isEnumeration(field.format),
            symbol != nullptr ? symbol : "?"};
}

} // namespace

// A Q4.28 amplitude: 0x10000000 is unity, 0 dB.
double gainDecibels(uint64_t gain) {
    return 20.0 * std::log10(static_cast<double>(gain) / 0x10000000);
}

// Four decimals tell apart the gains that a register of 16 bits can hold;
// a value that rounds to zero shows no sign.
std::string decibelText(double decibels, bool withSign) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(4) << decibels;
    std::string shown = text.str();
    // A tiny negative such as -0.00001 prints as "-0.0000". It is replaced before the sign is
    // added, so that withSign gives "+0.0000".
    if (shown == "-0.0000") {
        shown = "0.0000";
    }
    return withSign && shown[0] != '-' ? "+" + shown : shown;
}

std::string differenceText(FieldFormat format, uint64_t written, uint64_t read) {
    // Signed, so that a read-back below the written value comes out negative: written 100, read 99
    // gives -1.
    const int64_t raw = static_cast<int64_t>(read) - static_cast<int64_t>(written);
    char text[64];
    if (format == F::Gain && written != 0 && read != 0) {
        // The sign is printed apart because %llX takes an unsigned magnitude. Written 0x10000000
        // and read 0x08000000 give "-6.0206 dB (-0x8000000)".
        std::snprintf(text, sizeof text, "%s %s (%s0x%llX)",
                      decibelText(gainDecibels(read) - gainDecibels(written), true).c_str(),
                      fieldUnit(format), raw < 0 ? "-" : "+",
                      static_cast<unsigned long long>(raw < 0 ? -raw : raw));
    } else if (format == F::Gain) {
        // A gain of 0 has no level in dB: the raw difference alone, in hex as
        // gains are written, never a count of raw steps that reads as dB.
        std::snprintf(text, sizeof text, "%s0x%llX", raw < 0 ? "-" : "+",
                      static_cast<unsigned long long>(raw < 0 ? -raw : raw));
    } else if (*fieldUnit(format) != '\0') {
        std::snprintf(text, sizeof text, "%+lld (%s)", static_cast<long long>(raw),
                      fieldUnit(format));
    } else {
        std::snprintf(text, sizeof text, "%+lld", static_cast<long long>(raw));
    }
    return text;
}

std::vector<DecodedField> decodePayload(uint32_t module, uint32_t property,
                                        const std::vector<uint8_t> &payload) {
    const PropertyDescription *description = findProperty(module, property);
    // The size must match exactly, since decodeField relies on it when it reads at the offsets of
    // the layout.
    if (description == nullptr || payload.size() != description->size) {
        return {};
    }
    std::vector<DecodedField> fields;
    for (const PayloadField &field : description->fields) {
        fields.push_back(decodeField(field, payload.data()));
    }
    return fields;
}

std::vector<uint8_t> withoutAddresses(uint32_t module, uint32_t property,
                                      const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> bytes = payload;
    const PropertyDescription *description = findProperty(module, property);
    if (description == nullptr || bytes.size() != description->size) {
        return bytes;
    }
    for (const PayloadField &field : description->fields) {
        if (field.format == F::Address) {
            // The whole width of the pointer is cleared; all other bytes stay, so two payloads can
            // still be compared byte by byte.
            std::fill_n(bytes.begin() + field.offset, field.size, 0);
        }
    }
    return bytes;
}

} // namespace refhost
