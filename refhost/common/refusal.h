// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The one way a run is refused before anything reaches an engine: a command
// line, an option file, a state or golden file, or a backend the tool will not
// take. The run ends with exit status 2, the message on standard error and,
// for a command line, the help lines that may explain it.
#ifndef OUTPORTS_AUDIO_REFHOST_COMMON_REFUSAL_H
#define OUTPORTS_AUDIO_REFHOST_COMMON_REFUSAL_H

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace refhost {

class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string &message, std::vector<std::string> details = {})
        : std::runtime_error(message), details(std::move(details)) {}
    std::vector<std::string> details;
};

} // namespace refhost

#endif
