// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Side by side: the library's parse of a realistic command line and a
// getopt_long_only host's parse of the same line; Init alone; and Apply of a
// record with every mark set, against property functions that do nothing,
// so that Apply's own cost shows.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "command_line.h"
#include "getopt_host.h"

namespace {

Status doNothingSet(uintptr_t, uint32_t, uint32_t, const void *, uint32_t) {
    return StatusOk;
}

Status doNothingGet(uintptr_t, uint32_t, uint32_t, void *, uint32_t) {
    return StatusOk;
}

OutportsAudioOptions initialised() {
    OutportsAudioOptions options;
    if (OutportsAudioInitOptions(&options) != StatusOk) {
        abort();
    }
    return options;
}

CommandLine &realisticLine() {
    static CommandLine line(readArguments(OUTPORTS_AUDIO_BENCH_COMMAND_LINE));
    return line;
}

// Every iteration parses the whole line into a fresh copy of one record
// fresh from Init, so that Init's cost stays out of the figure.
void ParseLine_OutportsAudio(benchmark::State &state) {
    CommandLine &line = realisticLine();
    const OutportsAudioOptions fresh = initialised();
    for (auto _ : state) {
        OutportsAudioOptions options = fresh;
        benchmark::DoNotOptimize(parseWithLibrary(line.count(), line.vector(), &options));
        benchmark::ClobberMemory();
    }
    state.counters["args"] = line.count() - 1;
}
BENCHMARK(ParseLine_OutportsAudio);

void ParseLine_GetoptLongOnly(benchmark::State &state) {
    CommandLine &line = realisticLine();
    const OutportsAudioOptions fresh = initialised();
    for (auto _ : state) {
        OutportsAudioOptions options = fresh;
        benchmark::DoNotOptimize(parseWithGetopt(line.count(), line.vector(), &options));
        benchmark::ClobberMemory();
    }
    state.counters["args"] = line.count() - 1;
}
BENCHMARK(ParseLine_GetoptLongOnly);

void InitOptions(benchmark::State &state) {
    OutportsAudioOptions options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OutportsAudioInitOptions(&options));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(InitOptions);

void ApplyOptions_EveryMark(benchmark::State &state) {
    CommandLine line(everyOption());
    OutportsAudioOptions options = initialised();
    (void)parseWithLibrary(line.count(), line.vector(), &options);
    options.engineIndex = 0;
    const OutportsAudioPropertyAccess access{0, doNothingSet, doNothingGet};
    for (auto _ : state) {
        benchmark::DoNotOptimize(OutportsAudioApplyOptions(&access, &options));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ApplyOptions_EveryMark);

// The figures mean nothing unless both parsers accept the line and fill the
// record alike, and the Apply record really has every mark set.
bool fixturesHold() {
    CommandLine &line = realisticLine();
    OutportsAudioOptions ours = initialised();
    OutportsAudioOptions theirs = ours;
    if (line.count() != 64 || parseWithLibrary(line.count(), line.vector(), &ours) != StatusOk ||
        parseWithGetopt(line.count(), line.vector(), &theirs) != StatusOk ||
        memcmp(&ours, &theirs, sizeof ours) != 0) {
        fprintf(stderr, "the two parsers do not agree on the command line\n");
        return false;
    }
    CommandLine all(everyOption());
    OutportsAudioOptions marked = initialised();
    OutportsAudioOptions marked2 = marked;
    marked.engineIndex = 0;
    const OutportsAudioPropertyAccess access{0, doNothingSet, doNothingGet};
    if (parseWithLibrary(all.count(), all.vector(), &marked) != StatusOk ||
        parseWithGetopt(all.count(), all.vector(), &marked2) != StatusOk ||
        marked.pl2xGivenMask != 0x7FF || marked.ppMixGivenMask != 3 ||
        marked.i2sGivenMask != 0x1F || OutportsAudioApplyOptions(&access, &marked) != StatusOk) {
        fprintf(stderr, "the every-option line does not parse and apply\n");
        return false;
    }
    marked2.engineIndex = 0;
    marked2.channelDelay.sampleFrequency = marked.channelDelay.sampleFrequency;
    if (memcmp(&marked, &marked2, sizeof marked) != 0) {
        fprintf(stderr, "the two parsers do not agree on the every-option line\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !fixturesHold()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
