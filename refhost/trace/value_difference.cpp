// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/value_difference.h"

#include "common/hex_text.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Compares the payloads of two property calls and describes what differs, as text or as JSON.
// payloadDifferences picks the bytes to compare, decodes both sides and hands each pair of fields
// with unequal text to fieldDifference; when the fields cannot show the difference,
// payloadDifference gives both payloads whole as hex. writtenReadText and differenceObject then
// present the resulting records, the second passing texts and values through shownInJson and
// shownValue on their way out.
json fieldValue(const DecodedField &field) {
    return field.isNumber ? json(field.number) : json(field.text);
}

// The formats whose numeric distance is reported as an amount. The answer ends up in isAmount,
// which writtenReadText asks under OffByShown::ForAmounts.
bool isAmountFormat(FieldFormat format) {
    return format == FieldFormat::Unsigned || format == FieldFormat::Gain ||
           format == FieldFormat::Delay;
}

// A value read from a file, with every text in it as shownInJson gives it,
// so that nothing from the file reaches the output raw.
ordered_json shownValue(const json &value) {
    if (value.is_string()) {
        return shownInJson(value.get<std::string>());
    }
    if (value.is_array()) {
        ordered_json list = ordered_json::array();
        for (const json &element : value) {
            list.push_back(shownValue(element));
        }
        return list;
    }
    if (value.is_object()) {
        ordered_json object = ordered_json::object();
        for (const auto &[name, member] : value.items()) {
            // Member names come from the file as much as the values do, so they are escaped too.
            object[shownInJson(name)] = shownValue(member);
        }
        return object;
    }
    // What is left is a number, a boolean or null, none of which can carry text.
    return value;
}

// A decoded field of the two sides' payloads, of the catalogue's field.
ValueDifference fieldDifference(const PayloadField &field, const DecodedField &expected,
                                const DecodedField &actual) {
    ValueDifference difference{field.name, expected.text, actual.text, fieldValue(expected),
                               fieldValue(actual)};
    // Words and bytes: a wider field is an address, whose difference means nothing.
    if (!expected.isNumber || !actual.isNumber || field.size > sizeof(uint32_t)) {
        // Leaves with the texts and values only; without a numeric difference, differenceObject
        // writes neither "difference" nor "offBy".
        return difference;
    }
    // Smaller from larger, because the numbers are unsigned: 3 against 5 gives 2 either way round,
    // where 3 - 5 would wrap to a huge value.
    const uint64_t apart = expected.number > actual.number ? expected.number - actual.number
                                                           : actual.number - expected.number;
    // An Exact field is not within tolerance however small the distance; for the others a distance
    // equal to the tolerance still counts as within.
    difference.withinTolerance =
        field.tolerance != Tolerance::Exact && apart <= toleranceUnits(field.tolerance);
    // Signed as actual minus expected: 100 expected and 97 actual give -3. The size check above
    // keeps both numbers to four bytes, so the casts lose nothing.
    difference.difference =
        static_cast<int64_t>(actual.number) - static_cast<int64_t>(expected.number);
    difference.offBy = differenceText(field.format, expected.number, actual.number);
    // A gain of zero has no finite decibel value, so a difference in decibels is given only when
    // both sides are above it.
    if (field.format == FieldFormat::Gain && expected.number != 0 && actual.number != 0) {
        difference.decibels = gainDecibels(actual.number) - gainDecibels(expected.number);
    }
    difference.isAmount = isAmountFormat(field.format);
    return difference;
}

// Whole payloads, as hex, when no field tells what differs.
ValueDifference payloadDifference(const std::string &expectedHex, const std::string &actualHex) {
    return {"payload", expectedHex, actualHex, expectedHex, actualHex};
}

// The bytes of call that a comparison looks at.
Bytes comparedBytes(const PropertyCall &call, AddressBytes addresses) {
    return addresses == AddressBytes::Ignored
               ? withoutAddresses(call.module, call.property, call.payload)
               : call.payload;
}

} // namespace

std::vector<ValueDifference> payloadDifferences(const PropertyCall &expected,
                                                const PropertyCall &actual,
                                                AddressBytes addresses) {
    // Both sides are treated alike before the comparison, so with AddressBytes::Ignored payloads
    // that differ in nothing but addresses give an empty result.
    const Bytes expectedBytes = comparedBytes(expected, addresses);
    const Bytes actualBytes = comparedBytes(actual, addresses);
    if (expectedBytes == actualBytes) {
        return {};
    }
    // Fields of two different properties do not correspond. Leaving the actual side undecoded
    // makes the sizes below unequal and leads to the hex form.
    const bool alike = expected.module == actual.module && expected.property == actual.property;
    const std::vector<DecodedField> expectedFields =
        decodePayload(expected.module, expected.property, expectedBytes);
    const std::vector<DecodedField> actualFields =
        alike ? decodePayload(actual.module, actual.property, actualBytes)
              : std::vector<DecodedField>();
    std::vector<ValueDifference> differences;
    // Equal sizes let one index serve both lists and the description's fields. A decoded field
    // also means that the property is in the catalogue, which the dereference of findProperty
    // relies on.
    if (!expectedFields.empty() && expectedFields.size() == actualFields.size()) {
        // decodePayload gives the fields of the description, in its order.
        const PropertyDescription &description = *findProperty(expected.module, expected.property);
        for (size_t i = 0; i < expectedFields.size(); ++i) {
            // Compares what a reader would see: two values that are shown alike are not listed
            // here, even if their bytes differ.
            if (expectedFields[i].text != actualFields[i].text) {
                differences.push_back(
                    fieldDifference(description.fields[i], expectedFields[i], actualFields[i]));
            }
        }
    }
    // The bytes are known to differ by now, so the result must not be empty, which would mean "the
    // same". This catches undecoded payloads, unequal field counts and differences that no field's
    // text shows.
    if (differences.empty()) {
        differences.push_back(payloadDifference(hexOf(expectedBytes), hexOf(actualBytes)));
    }
    return differences;
}

std::string writtenReadText(const std::vector<ValueDifference> &differences, OffByShown offBy) {
    std::string text;
    for (const ValueDifference &difference : differences) {
        // ForAmounts limits the distance to amounts; otherwise it is shown wherever
        // fieldDifference worked one out.
        const bool shown =
            offBy == OffByShown::ForAmounts ? difference.isAmount : !difference.offBy.empty();
        text += (text.empty() ? "" : "; ") + difference.name + " written " +
                difference.expectedText + ", read " + difference.actualText +
                (shown ? ", off by " + difference.offBy : "");
    }
    return text;
}

ordered_json differenceObject(const ValueDifference &difference, DifferenceSides sides) {
    const ordered_json expectedValue = shownValue(difference.expectedValue);
    const ordered_json actualValue = shownValue(difference.actualValue);
    const std::string expectedText = shownInJson(difference.expectedText);
    const std::string actualText = shownInJson(difference.actualText);
    ordered_json object = {{"name", shownInJson(difference.name)}};
    // The short names differ in kind as well: "expected" and "actual" hold the texts, "written"
    // and "read" the values, which may be numbers. The members after them are the same for both.
    if (sides == DifferenceSides::ExpectedActual) {
        object["expected"] = expectedText;
        object["actual"] = actualText;
    } else {
        object["written"] = expectedValue;
        object["read"] = actualValue;
    }
    object["expectedValue"] = expectedValue;
    object["actualValue"] = actualValue;
    object["expectedText"] = expectedText;
    object["actualText"] = actualText;
    object["withinTolerance"] = difference.withinTolerance;
    // fieldDifference sets the two together, so one check covers both members.
    if (difference.difference) {
        object["difference"] = *difference.difference;
        object["offBy"] = difference.offBy;
    }
    if (difference.decibels) {
        object["differenceDb"] = *difference.decibels;
    }
    return object;
}

} // namespace refhost
