// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "common/error_message.h"

#include <iostream>

namespace refhost {

void printError(const std::string &message, const std::vector<std::string> &details) {
    std::cerr << messagePrefix << message << '\n';
    for (const std::string &line : details) {
        std::cerr << line << '\n';
    }
}

} // namespace refhost
