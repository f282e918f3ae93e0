// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The catalogue facts that the tool's reads and traces rest on: a property
// number names one row, the indexed rows name the field that holds their
// index, and each property is addressed on the module that the library's
// Apply calls it on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "harness/every_option.h"
#include "support/command_line.h"
#include "support/fake_engine.h"

namespace {

TEST(PropertyCatalog, ANumberNamesOneRowAndIndexedRowsNameTheirIndexField) {
    std::set<uint32_t> numbers;
    std::map<uint32_t, std::string> indexed;
    for (const refhost::PropertyDescription &row : refhost::propertyCatalog()) {
        EXPECT_TRUE(numbers.insert(row.property).second) << row.property << " twice";
        if (refhost::isIndexed(row)) {
            ASSERT_NE(refhost::indexName(row), nullptr) << row.property;
            indexed[row.property] = refhost::indexName(row);
        }
    }
    EXPECT_EQ(indexed,
              (std::map<uint32_t, std::string>{
                  {4001, "gpio"}, {4193, "channel"}, {4389, "selector"}, {4397, "selector"}}));
    uint8_t payload[8] = {};
    const refhost::PropertyDescription &volume = *refhost::findPropertyNumber(4193);
    refhost::placeIndex(volume, 11, payload);
    EXPECT_EQ(refhost::indexOfPayload(volume, payload), 11u);
    EXPECT_EQ(payload[0], 11);
}

// The tool keeps its own copy of the library's module formula and module
// numbers. Apply of every option, on each engine the tool can configure,
// calls each property on the module the catalogue gives it for that engine,
// and the catalogue finds the property again by that module.
TEST(PropertyCatalog, EachPropertyIsOnTheModuleApplyCallsItOnForEveryEngine) {
    std::vector<const char *> args;
    for (const std::string &arg : everyOption()) {
        args.push_back(arg.c_str());
    }
    std::set<uint32_t> called;
    for (int32_t engine = 0; engine <= refhost::lastEngine; ++engine) {
        OutportsAudioOptions options = outports_audio_test::parsedOptions(args, engine);
        outports_audio_test::FakeEngine fake;
        ASSERT_EQ(OutportsAudioApplyOptions(&fake.access(), &options), StatusOk) << engine;
        for (const outports_audio_test::PropertyCall &call : fake.calls()) {
            const refhost::PropertyDescription *row = refhost::findPropertyNumber(call.property);
            ASSERT_NE(row, nullptr) << call.property;
            EXPECT_EQ(call.module, refhost::moduleOfProperty(*row, engine))
                << "engine " << engine << ", property " << call.property;
            EXPECT_EQ(refhost::findProperty(call.module, call.property), row)
                << "engine " << engine << ", property " << call.property;
            called.insert(call.property);
        }
        if (HasFailure()) {
            return; // one engine's calls tell what is wrong
        }
    }
    EXPECT_EQ(called.size(), refhost::propertyCatalog().size());
}

} // namespace
