// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/property_names.h"

#include <algorithm>
#include <cctype>

#include "catalog/nearest_names.h"

namespace refhost {
namespace {

bool sameIgnoringCase(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Only digits: strtoul would take a sign, spaces and a "0x" as well.
const PropertyDescription *propertyNumbered(const std::string &text) {
    // Ten digits hold every 32-bit number; more is none of the catalogue's.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != text.npos) {
        return nullptr;
    }
    const unsigned long long number = std::stoull(text);
    return number > UINT32_MAX ? nullptr : findPropertyNumber(static_cast<uint32_t>(number));
}

} // namespace

std::string typedPropertyName(const PropertyDescription &description) {
    std::string name = description.name;
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

std::vector<std::string> typedPropertyNames() {
    std::vector<std::string> names;
    for (const PropertyDescription &description : propertyCatalog()) {
        names.push_back(typedPropertyName(description));
    }
    return names;
}

const PropertyDescription *propertyNamedBy(const std::string &text) {
    if (const PropertyDescription *numbered = propertyNumbered(text)) {
        return numbered;
    }
    for (const PropertyDescription &description : propertyCatalog()) {
        if (sameIgnoringCase(text, typedPropertyName(description))) {
            return &description;
        }
    }
    return nullptr;
}

std::vector<std::string> nearestPropertyNames(const std::string &text) {
    return nearestNames(text, typedPropertyNames());
}

} // namespace refhost
