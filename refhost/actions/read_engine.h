// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --get and --dump: the engine that --engine, --state and --backend choose,
// read and printed decoded, as the trace shows a payload. Nothing is applied
// and nothing written; the built-in engine reads its state file as
// --show-state does.
#ifndef OUTPORTS_AUDIO_REFHOST_READ_ENGINE_H
#define OUTPORTS_AUDIO_REFHOST_READ_ENGINE_H

#include <string>

#include "command_line/host_options.h"
#include "engine/property_read.h"

namespace refhost {

// One read as printed: a line of text, or a JSON object of type "read".
// injected: --fail answered it, not the engine.
std::string readLine(uint32_t module, const PropertyDescription &description, uint32_t index,
                     const PropertyRead &read, bool injected);
std::string readObject(uint32_t module, const PropertyDescription &description, uint32_t index,
                       const PropertyRead &read, bool injected);

// Each read of host.reads, in order. Exit status 1 when one answers other
// than StatusOk; 3, as after Apply, when the backend's close fails.
int getProperties(const HostSettings &host);
// Every property of the catalogue, every index of an indexed one. An answer
// other than StatusOk is shown and is no failure.
int dumpProperties(const HostSettings &host);

} // namespace refhost

#endif
