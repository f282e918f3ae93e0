// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The catalogue facts that the tool's reads and traces rest on: a property
// number names one row, the indexed rows name the field that holds their
// index.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalog/property_catalog.h"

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

} // namespace
