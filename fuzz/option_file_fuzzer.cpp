// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Option-file expansion on any bytes: the input is a set of files, split at
// each 0x02 byte and named "0", "1", ..., and the command line is "@0". The
// bounds are made small so that the fuzzer reaches them at once; the
// expansion ends in arguments within them or in a refusal, never a crash.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "command_line/option_files.h"
#include "common/refusal.h"
#include "fuzz_input.h"

namespace {

const refhost::ExpansionBounds smallBounds{8, 256, 4096};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> files(1);
    for (size_t k = 0; k < size; ++k) {
        if (data[k] == 0x02) {
            files.emplace_back();
        } else {
            files.back() += static_cast<char>(data[k]);
        }
    }
    const auto source = [&files](const std::string &path, const std::string &name) {
        const size_t index = path.find_first_not_of("0123456789") == std::string::npos &&
                                     !path.empty() && path.size() < 4
                                 ? std::stoul(path)
                                 : files.size();
        if (index >= files.size()) {
            throw refhost::Refusal(name + ": no such file");
        }
        return refhost::OptionFileText{{0, static_cast<ino_t>(index)}, files[index]};
    };
    try {
        const auto arguments = refhost::expandOptionFiles({"@0"}, source, smallBounds);
        FUZZ_CHECK(arguments.size() <= smallBounds.arguments);
        for (const refhost::Argument &argument : arguments) {
            FUZZ_CHECK(argument.text.find('\0') == std::string::npos);
            FUZZ_CHECK(!argument.text.empty());
        }
    } catch (const refhost::Refusal &) {
    }
    return 0;
}
