// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/status_names.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace refhost {
namespace {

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

bool sameLetters(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string statusName(Status status) {
    for (const StatusNameRow &row : statusNameRows) {
        if (row.status == status) {
            return row.name;
        }
    }
    return "status " + std::to_string(status);
}

bool isNamedStatus(Status status) {
    return std::any_of(std::begin(statusNameRows), std::end(statusNameRows),
                       [status](const StatusNameRow &row) { return row.status == status; });
}

std::string statusNameAndNumber(Status status) {
    return statusName(status) + " (" + std::to_string(status) + ")";
}

std::optional<Status> statusNamed(const std::string &name) {
    for (const StatusNameRow &row : statusNameRows) {
        const std::string full = row.name;
        if (sameLetters(name, full) || sameLetters(name, full.substr(sizeof statusPrefix - 1))) {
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
