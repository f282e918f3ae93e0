// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Shared by the fuzz targets: how fuzz bytes become an argument vector, and
// how a broken invariant is reported.
#ifndef OUTPORTS_AUDIO_FUZZ_INPUT_H
#define OUTPORTS_AUDIO_FUZZ_INPUT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include "outports_audio.h"

namespace fuzz {

// A broken invariant is a finding: say which one and stop, so that libFuzzer
// saves the input and a replay run fails.
[[noreturn]] inline void fail(const char *what, const char *file, int line) {
    fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::fuzz::fail(#condition, __FILE__, __LINE__);                                          \
        }                                                                                          \
    } while (0)

// Texts that lead the parser past its name lookup: the keywords of the keyword
// options and numbers at the edges of the ranges the options test.
inline const std::vector<const char *> &valueTokens() {
    static const std::vector<const char *> tokens = {
        "n",       "u",    "c",  "cnd",      "stereo",     "left",       "right", "mix",
        "novocal", "0",    "1",  "2",        "3",          "4",          "5",     "7",
        "8",       "9",    "11", "12",       "128",        "256",        "-1",    "-6",
        "-48",     "-49",  "24", "25",       "2147483647", "4294967295", "0x7FF", "",
        "x",       "/dev", "_",  "27000000", "-sf",        "-",
    };
    return tokens;
}

// The names a one-byte token can stand for: the 58 option names, the speaker
// configuration names and the value texts above.
inline const std::vector<const char *> &tokens() {
    static const std::vector<const char *> all = [] {
        std::vector<const char *> names;
        const OptionDescription *table = nullptr;
        uint32_t count = 0;
        if (OutportsAudioGetOptionsDescription(&table, &count) == StatusOk) {
            for (uint32_t k = 0; k < count; ++k) {
                names.push_back(table[k].name);
            }
        }
        for (const SpeakerConfigEntry &entry : zkoutports_audio_channels) {
            names.push_back(entry.name);
        }
        for (const char *text : valueTokens()) {
            names.push_back(text);
        }
        return names;
    }();
    return all;
}

// The fuzz bytes split on NUL into elements. An element of exactly one byte
// of 0x80 or more is a token: 0xFF a null text, any other the name at
// (byte - 0x80) modulo the number of names. Every other element is its own
// text. Each text lies in its own allocation of exactly its size, and the
// vector in one of exactly its count, so that a read past either is caught.
class ArgumentVector {
  public:
    ArgumentVector(const uint8_t *data, size_t size) {
        size_t start = 0;
        for (size_t at = 0; at <= size; ++at) {
            if (at == size || data[at] == 0) {
                if (at < size || at > start) {
                    add(data + start, at - start);
                }
                start = at + 1;
            }
        }
        pointers_.reset(new char *[texts_.size() == 0 ? 1 : texts_.size()]);
        for (size_t k = 0; k < texts_.size(); ++k) {
            pointers_[k] = texts_[k].get();
        }
    }

    uint32_t count() const { return static_cast<uint32_t>(texts_.size()); }
    char *const *argv() const { return pointers_.get(); }

  private:
    void add(const uint8_t *bytes, size_t length) {
        if (length == 1 && bytes[0] >= 0x80) {
            if (bytes[0] == 0xFF) {
                texts_.emplace_back(nullptr);
                return;
            }
            const char *name = tokens()[(bytes[0] - 0x80u) % tokens().size()];
            bytes = reinterpret_cast<const uint8_t *>(name);
            length = strlen(name);
        }
        std::unique_ptr<char[]> text(new char[length + 1]);
        memcpy(text.get(), bytes, length);
        text[length] = '\0';
        texts_.push_back(std::move(text));
    }

    std::vector<std::unique_ptr<char[]>> texts_;
    std::unique_ptr<char *[]> pointers_;
};

} // namespace fuzz

#endif
