// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/status_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace refhost {
namespace {

// Translates between status values and their names through one table, which all three public
// functions scan from the top. A new status therefore needs only a new row, placed in value order
// because statusNames returns the rows as they stand. Each name must begin with statusPrefix,
// since statusNamed cuts that many characters off without looking at them.
struct StatusNameRow {
    Status status;
    const char *name;
};

constexpr StatusNameRow statusNameRows[] = {
    {StatusOk, "StatusOk"},
    {StatusUnknownOption, "StatusUnknownOption"},
    {StatusBadValue, "StatusBadValue"},
    {StatusBadState, "StatusBadState"},
    {StatusBadParameter, "StatusBadParameter"},
    {StatusNoCurrentValue, "StatusNoCurrentValue"},
};

constexpr char statusPrefix[] = "Status";

// withoutPrefix cuts statusPrefix off every name without looking.
constexpr bool everyNameHasPrefix() {
    for (const StatusNameRow &row : statusNameRows) {
        for (size_t i = 0; i + 1 < sizeof statusPrefix; ++i) {
            if (row.name[i] != statusPrefix[i]) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyNameHasPrefix(), "every status name begins with \"Status\"");

const char *withoutPrefix(const char *name) {
    return name + (sizeof statusPrefix - 1);
}

const StatusNameRow *rowOf(Status status) {
    for (const StatusNameRow &row : statusNameRows) {
        if (row.status == status) {
            return &row;
        }
    }
    return nullptr;
}

bool sameLetters(const std::string &a, const std::string &b) {
    // The sizes are compared first because this form of std::equal takes no end for b and would
    // read past a shorter string.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string statusName(Status status) {
    const StatusNameRow *row = rowOf(status);
    return row != nullptr ? row->name : "status " + std::to_string(status);
}

std::string shortStatusName(Status status) {
    const StatusNameRow *row = rowOf(status);
    return row != nullptr ? withoutPrefix(row->name) : statusName(status);
}

bool isNamedStatus(Status status) {
    return rowOf(status) != nullptr;
}

std::string statusNameAndNumber(Status status) {
    return statusName(status) + " (" + std::to_string(status) + ")";
}

std::optional<Status> statusNamed(const std::string &name) {
    for (const StatusNameRow &row : statusNameRows) {
        if (sameLetters(name, row.name) || sameLetters(name, withoutPrefix(row.name))) {
            return row.status;
        }
    }
    return std::nullopt;
}

std::vector<std::string> statusNames() {
    std::vector<std::string> names;
    for (const StatusNameRow &row : statusNameRows) {
        names.push_back(row.name);
    }
    return names;
}

} // namespace refhost
