// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The baseline: how a host that does not use the library would parse the same
// 58 options, with getopt_long_only over a struct option table.
#ifndef OUTPORTS_AUDIO_BENCH_GETOPT_HOST_H
#define OUTPORTS_AUDIO_BENCH_GETOPT_HOST_H

#include "outports_audio.h"

// Parses argv[1] to argv[argc - 1] into the record, which Init has filled.
// StatusOk when every argument was an option or one of its values.
Status parseWithGetopt(int argc, char **argv, OutportsAudioOptions *options);

#endif
