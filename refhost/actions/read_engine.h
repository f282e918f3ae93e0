// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --get and --dump: the engine that --engine, --state and --backend choose,
// read and printed decoded, as the trace shows a payload. Nothing is applied
// and nothing written; the built-in engine reads its state file as
// --show-state does. The reads, and how each is printed; the run that makes
// them is run/read_run.h.
#ifndef OUTPORTS_AUDIO_REFHOST_READ_ENGINE_H
#define OUTPORTS_AUDIO_REFHOST_READ_ENGINE_H

#include <string>
#include <vector>

#include "command_line/host_options.h"
#include "engine/property_read.h"

namespace refhost {

// One read of --get or --dump: a property of the catalogue, and the index to
// read for an indexed one.
struct EngineRead {
    const PropertyDescription *description;
    uint32_t index;
};

// The reads of host.reads (--get), in order, each index of an indexed
// property that names none.
std::vector<EngineRead> getReads(const HostSettings &host);
// Every property of the catalogue, every index of an indexed one (--dump).
std::vector<EngineRead> dumpReads();

// One read as printed: a line of text, or a JSON object of type "read".
// injected: --fail answered it, not the engine.
std::string readLine(uint32_t module, const PropertyDescription &description, uint32_t index,
                     const PropertyRead &read, bool injected);
std::string readObject(uint32_t module, const PropertyDescription &description, uint32_t index,
                       const PropertyRead &read, bool injected);

} // namespace refhost

#endif
