// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/compact_lines.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "catalog/payload_format.h"
#include "catalog/status_names.h"
#include "common/hex_text.h"
#include "common/injected_failure.h"

namespace refhost {
namespace {

// Columns of the head: wide enough for the catalogue's modules and numbers,
// and for the first words of a name.
constexpr size_t moduleColumn = 4;
constexpr size_t propertyColumn = 4;
// The numbers in the short-name table have four digits and fill this column exactly; a longer one
// is not cut but pushes the rest of the line to the right.
constexpr size_t nameColumn = 12;
// An array rather than a pointer, because withPayload takes the mark's length from sizeof, less
// one for the terminating null.
constexpr const char cutMark[] = "..";

// Text wider than its column comes back whole, so a long value costs the alignment of that line
// but loses nothing.
std::string padded(std::string text, size_t width) {
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

// The key is the property number alone, without its module, so a number may stand in the table
// only once: the lookup stops at the first match.
struct ShortName {
    uint32_t property;
    const char *name; // at most nameColumn characters
};

// The catalogue's names cut short for the console, in catalogue order.
constexpr ShortName shortNames[] = {
    {4200, "opening"},     {4217, "output-cfg"},   {4176, "sample-freq"},  {4178, "clock-setup"},
    {4203, "subcode"},     {1102, "centre-boost"}, {1100, "spdif-16bit"},  {1103, "i2s-to-spdif"},
    {4198, "serial-out"},  {4212, "karaoke"},      {4202, "chan-status"},  {4180, "audio-speed"},
    {4179, "mclk-factor"}, {4199, "i2s-format"},   {4184, "hdmi-i2s-src"}, {4185, "hdmi-spd-src"},
    {4188, "alt-i2s-out"}, {4189, "alt-spd-out"},  {4190, "alt-i2s-in"},   {4191, "alt-spd-in"},
    {4194, "chan-delay"},  {4001, "gpio"},         {4211, "downmix"},      {1105, "downmix-on"},
    {4195, "pl2x"},        {4213, "mix-mode"},     {1101, "pp-downmix"},   {4389, "mclk-rclkout"},
    {4397, "rclkout-pin"}, {4193, "volume"},       {4182, "bypass-i2s"},   {4183, "bypass-spdif"},
    {4181, "output-pads"},
};

// Counts the characters by hand so that the check can run at compile time: a name that is too long
// stops the build instead of shifting the columns at run time. "hdmi-i2s-src", with 12 characters,
// just fits.
constexpr bool shortNamesFit() {
    for (const ShortName &row : shortNames) {
        size_t length = 0;
        while (row.name[length] != '\0') {
            ++length;
        }
        if (length > nameColumn) {
            return false;
        }
    }
    return true;
}
static_assert(shortNamesFit(), "a short name fits its column");

std::string shortName(const PropertyDescription *description) {
    // A property the catalogue does not know still fills the column, so the size after it stays in
    // line.
    if (description == nullptr) {
        return padded("?", nameColumn);
    }
    return padded(compactPropertyName(*description), nameColumn);
}

// "Ok", "BadValue": the tool takes a status name without "Status" too.
std::string shortStatus(Status status, bool injected) {
    // The star sets an injected status apart from one that was not, as in "BadValue*".
    return shortStatusName(status) + (injected ? "*" : "");
}

// The head: module, property number, name and size.
std::string valueHead(uint32_t module, uint32_t property, uint32_t size) {
    return padded(compactModuleName(module), moduleColumn) + ' ' +
           padded(std::to_string(property), propertyColumn) + ' ' +
           shortName(findProperty(module, property)) + " [" + std::to_string(size) + ']';
}

// A gain's hex is the payload's: the field shows its level alone.
std::string fieldText(const PayloadField *layout, const DecodedField &field) {
    // A gain of zero keeps the decoded text, since zero has no finite level in decibels.
    if (layout != nullptr && layout->format == FieldFormat::Gain && field.number != 0) {
        return decibelText(gainDecibels(field.number)) + fieldUnit(FieldFormat::Gain);
    }
    return field.text;
}

// line, then the payload as far as it fits, then each field that fits.
std::string withPayload(std::string line, uint32_t module, uint32_t property,
                        const Bytes &payload) {
    if (payload.empty()) {
        return line;
    }
    const std::string hex = hexOf(payload);
    // The 1 is the space before the hex. The sizes are unsigned, so the min keeps a head that
    // already fills the width from wrapping round to a huge room; it gives 0 instead.
    const size_t room = compactWidth - std::min(compactWidth, line.size() + 1);
    if (hex.size() > room) {
        // The mark is paid for out of the room: with room for 10, a payload of 6 bytes (12 digits)
        // shows 8 digits and "..". A cut payload shows no fields at all.
        return line + ' ' + hex.substr(0, room - std::min(room, sizeof cutMark - 1)) + cutMark;
    }
    line += ' ' + hex;
    const PropertyDescription *description = findProperty(module, property);
    const std::vector<DecodedField> fields = decodePayload(module, property, payload);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Fields are matched to the catalogue by position. One without a catalogue entry gets no
        // layout, and fieldText then shows its decoded text as it is.
        const PayloadField *layout = description != nullptr && i < description->fields.size()
                                         ? &description->fields[i]
                                         : nullptr;
        const std::string word = ' ' + fields[i].name + '=' + fieldText(layout, fields[i]);
        // The word already holds its leading space, so a line may fill the width exactly.
        if (line.size() + word.size() > compactWidth) {
            break; // the fields that are shown are the first ones, none skipped
        }
        line += word;
    }
    return line;
}

} // namespace

std::string compactPropertyName(const PropertyDescription &description) {
    for (const ShortName &row : shortNames) {
        if (row.property == description.property) {
            return row.name;
        }
    }
    // A property missing from the table gets the start of its catalogue name, so the result is
    // never longer than nameColumn on either path.
    return std::string(description.name).substr(0, nameColumn);
}

std::string compactModuleName(uint32_t module) {
    if (isEngineModule(module)) {
        return "e" + std::to_string(engineNumberOf(module));
    }
    if (module == gpioModuleId) {
        return "gpio";
    }
    if (module == clockModuleId) {
        return "clk";
    }
    // The longest text is "m0x" with eight hex digits and the null, 12 bytes in all.
    char text[16];
    std::snprintf(text, sizeof text, "m0x%X", static_cast<unsigned>(module));
    return text;
}

std::string compactTraceLine(const PropertyCall &call) {
    std::string line = std::string(callName(call.isWrite)) + ' ' +
                       valueHead(call.module, call.property, call.size) + ' ' +
                       shortStatus(call.status, call.injected);
    if (call.verifyRead) {
        // A verifying read shows this word in place of its stage, even if it has one; stage 0
        // belongs to no stage of Apply and is left out.
        line += " verify";
    } else if (call.reason.stage != 0) {
        line += " s" + std::to_string(call.reason.stage);
    }
    return withPayload(line, call.module, call.property, call.payload);
}

std::string compactReadLine(uint32_t module, const PropertyDescription &description, uint32_t index,
                            Status status, const Bytes &payload, bool injected) {
    const std::string head = valueHead(module, description.property, description.size);
    // A plain success shows the payload and no status. An injected status takes the other path
    // even when it is StatusOk, so that its star is seen.
    if (status == StatusOk && !injected) {
        return withPayload(head, module, description.property, payload);
    }
    // Without the payload nothing else in the line would tell which index was read, so it is named
    // here, for indexed properties only.
    const std::string indexText =
        isIndexed(description)
            ? std::string(" ") + indexName(description) + "=" + std::to_string(index)
            : "";
    return head + indexText + " -> " + shortStatus(status, injected);
}

// Breaks at spaces only: a word longer than the width is not split and overruns its line. If the
// width were 10, "alpha beta gamma" would give "alpha beta" (5 + 1 + 4 just fits) and then "
// gamma".
std::vector<std::string> wrappedCompact(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(text);
    for (std::string word; std::getline(words, word, ' ');) {
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() > compactWidth) {
            lines.push_back(line);
            // The indent becomes part of the line, so the next word's width check counts it.
            line = "  " + word;
        } else {
            line += ' ' + word;
        }
    }
    // The last line is still pending when the words run out. Empty text also ends here and gives
    // one empty line, so printWrappedIfCompact writes a newline for it in both modes.
    lines.push_back(line);
    return lines;
}

void printWrappedIfCompact(std::ostream &out, const std::string &text, bool compact) {
    if (!compact) {
        out << text << '\n';
        return;
    }
    for (const std::string &line : wrappedCompact(text)) {
        out << line << '\n';
    }
}

} // namespace refhost
