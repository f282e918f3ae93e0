// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The parse of the realistic command line, ours or getopt's, for counting
// instructions under callgrind: "outports_audio_count ours|getopt [runs]".
// Run with --toggle-collect=countedParse so that only the parses count; one
// parse outside it first binds the lazily resolved symbols.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "command_line.h"
#include "getopt_host.h"

using Parser = Status (*)(int, char **, OutportsAudioOptions *);

extern "C" __attribute__((noinline)) Status countedParse(Parser parse, CommandLine &line,
                                                         OutportsAudioOptions *options) {
    return parse(line.count(), line.vector(), options);
}

int main(int argc, char **argv) {
    const bool ours = argc >= 2 && strcmp(argv[1], "ours") == 0;
    if (argc < 2 || (!ours && strcmp(argv[1], "getopt") != 0)) {
        fprintf(stderr, "usage: %s ours|getopt [runs]\n", argv[0]);
        return 2;
    }
    const long runs = argc >= 3 ? strtol(argv[2], nullptr, 10) : 100;
    const Parser parse = ours ? parseWithLibrary : parseWithGetopt;
    CommandLine line(readArguments(OUTPORTS_AUDIO_BENCH_COMMAND_LINE));
    OutportsAudioOptions fresh;
    if (OutportsAudioInitOptions(&fresh) != StatusOk) {
        return 1;
    }

    OutportsAudioOptions options = fresh;
    Status status = parse(line.count(), line.vector(), &options);
    for (long run = 0; run < runs && status == StatusOk; ++run) {
        options = fresh;
        status = countedParse(parse, line, &options);
    }
    if (status != StatusOk) {
        fprintf(stderr, "the command line did not parse: status %u\n", status);
        return 1;
    }
    printf("%ld runs\n", runs);
    return 0;
}
