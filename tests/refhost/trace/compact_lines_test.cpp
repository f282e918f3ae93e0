// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --format compact: every line of every catalogue property fits 80 columns,
// with its widest values, statuses and modules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "trace/compact_lines.h"

namespace {

using refhost::Bytes;
using refhost::compactWidth;
using refhost::PropertyCall;
using refhost::PropertyDescription;

// Every byte 0xFF makes every number as long as its field allows; the
// status that the library does not name shows as its number.
const Status unnamedStatus = static_cast<Status>(0xFFFFFFFFu);

// Each property is tried as a write and as a read with three statuses, and every combination goes
// through both line makers, so a longer name, field or mark that breaks the width fails here with
// the line it made.
TEST(CompactLines, EveryCatalogueCallFitsTheConsole) {
    for (const PropertyDescription &description : refhost::propertyCatalog()) {
        // Engine 255 has the longest engine module name.
        const uint32_t module = refhost::moduleOfProperty(description, 255);
        const Bytes widest(description.size, 0xFF);
        for (const bool isWrite : {true, false}) {
            for (const Status status :
                 {Status{StatusOk}, Status{StatusNoCurrentValue}, unnamedStatus}) {
                // The braces fill the call's members by position: direction, module, property,
                // size, payload, status. The rest are set one by one below.
                PropertyCall call{isWrite,          module, description.property,
                                  description.size, widest, status};
                // The injected mark takes a column of its own, the * after the status in the next
                // test, so the failing statuses are measured with it.
                call.injected = status != StatusOk;
                call.reason.stage = 30;
                const std::string line = refhost::compactTraceLine(call);
                EXPECT_LE(line.size(), compactWidth) << line;
                call.verifyRead = true;
                EXPECT_LE(refhost::compactTraceLine(call).size(), compactWidth);
                // Index 0xFFFFFFFF prints as ten digits, the longest a 32-bit index can be. Only a
                // read with StatusOk is given a payload to decode.
                EXPECT_LE(refhost::compactReadLine(module, description, 0xFFFFFFFFu, status,
                                                   status == StatusOk ? widest : Bytes{},
                                                   call.injected)
                              .size(),
                          compactWidth)
                    << description.property;
            }
        }
    }
}

// A field is shown whole or not at all, and the payload comes before it.
TEST(CompactLines, AFieldPastTheColumnIsLeftOut) {
    const PropertyDescription &volume = *refhost::findPropertyNumber(4193);
    // Two little-endian words: channel 3, then the gain 0x08FACD62, which is -5.0172dB.
    const Bytes payload = {3, 0, 0, 0, 0x62, 0xcd, 0xfa, 0x08};
    PropertyCall call{true, 0x1B, 4193, 8, payload, StatusOk};
    call.reason.stage = 27;
    // This line is 79 characters long, so the gain just fits.
    EXPECT_EQ(refhost::compactTraceLine(call),
              "set e0   4193 volume       [8] Ok s27 0300000062cdfa08 channel=3 gain=-5.0172dB");
    call.status = unnamedStatus;
    call.injected = true;
    // The status text grows from 2 to 18 characters, which would bring the line to 95. Without the
    // gain and its space it is 80, exactly full.
    EXPECT_EQ(refhost::compactTraceLine(call),
              "set e0   4193 volume       [8] status 4294967295* s27 0300000062cdfa08 channel=3");
    // The channel comes from the index argument, as the payload is empty.
    EXPECT_EQ(refhost::compactReadLine(0x1B, volume, 3, StatusNoCurrentValue, {}, false),
              "e0   4193 volume       [8] channel=3 -> NoCurrentValue");
}

TEST(CompactLines, EachPropertyHasAShortNameOfItsOwn) {
    std::set<std::string> names;
    for (const PropertyDescription &description : refhost::propertyCatalog()) {
        const std::string name = refhost::compactPropertyName(description);
        EXPECT_EQ(name.find(' '), std::string::npos) << description.name;
        names.insert(name);
    }
    // The set drops a duplicate, so two properties sharing a short name make it smaller than the
    // catalogue.
    EXPECT_EQ(names.size(), refhost::propertyCatalog().size());
}

TEST(CompactLines, LongTextsBreakAtSpacesIntoIndentedLines) {
    const std::string text = "verify: e0 4193 volume channel=11 differs: gain written "
                             "0x08FACD62(-5.0172dB), read 0x08FB0000(-5.0164dB), off by "
                             "+0.0007 dB (+0x329E)";
    // The first line is 78 characters long; " read" would make it 83, so the break falls before
    // that word. The two spaces of indent belong to the second line's text.
    EXPECT_EQ(refhost::wrappedCompact(text),
              (std::vector<std::string>{
                  "verify: e0 4193 volume channel=11 differs: gain written 0x08FACD62(-5.0172dB),",
                  "  read 0x08FB0000(-5.0164dB), off by +0.0007 dB (+0x329E)"}));
    EXPECT_EQ(refhost::wrappedCompact("short"), std::vector<std::string>{"short"});
}

} // namespace
