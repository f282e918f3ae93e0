// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A command line laid out as a process receives it: the texts one after
// another in one buffer, each ended by a zero, and a vector of pointers into
// it, led by the program name.
#ifndef OUTPORTS_AUDIO_BENCH_COMMAND_LINE_H
#define OUTPORTS_AUDIO_BENCH_COMMAND_LINE_H

#include <string>
#include <vector>

#include "outports_audio.h"

class CommandLine {
  public:
    explicit CommandLine(const std::vector<std::string> &arguments);

    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    char **vector() { return pointers_.data(); }

  private:
    std::vector<char> buffer_;
    std::vector<char *> pointers_; // ends with a null pointer, as argv does
};

// The arguments of a file that holds one per line.
std::vector<std::string> readArguments(const char *path);

// A line that names all 58 options, so that every given mark ends up set.
std::vector<std::string> everyOption();

// Parses argv[1] onwards with the library, one option per call.
Status parseWithLibrary(int argc, char **argv, OutportsAudioOptions *options);

#endif
