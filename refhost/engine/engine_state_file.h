// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The --state file: the simulated engine's stored property values as JSON, so
// that consecutive runs of the reference host see what earlier runs wrote.
//
//     {"modules": {"27": {"4176": "80bb0000", "4193": "0b000000..."}},
//      "perIndex": {"27": {"4193": {"0": "00000000...", "11": "0b000000..."}}}}
//
// Keys are decimal module, property and index numbers; each value is the
// payload as the engine stored it, two lower-case hex digits per byte in
// memory order. "modules" holds the last write of each property; "perIndex",
// written only when the engine holds per-index values, holds each index of a
// property whose payload names its own index. Each member read has its type
// (stateSchema); a top-level member of any other name was written by a newer
// tool, and a file that holds one is read but never rewritten, so that
// nothing the newer tool wrote is lost.
#ifndef OUTPORTS_AUDIO_REFHOST_ENGINE_STATE_FILE_H
#define OUTPORTS_AUDIO_REFHOST_ENGINE_STATE_FILE_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/refusal.h"
#include "engine/simulated_engine.h"

namespace refhost {

// The JSON form; StateFileSession reads and writes the file. An entry of a
// property the host knows must have that property's size. The text goes
// through the one JSON loader (a key twice, a number out of range or anything
// after the document is refused), and a state whose saved form, with what
// Apply may add on the engines it holds, would not fit in largestFile is
// refused too, so that what is loaded can always be saved. Throws Refusal.
// What the state is loaded for: to be read alone (--show-state, and --get
// and --dump on the simulated engine), or to be saved again after Apply
// (--state), which refuses a file with a top-level member it does not know.
enum class StateUse { Read, Rewrite };

std::string engineStateToJson(const PropertyStore &values);
PropertyStore engineStateFromJson(const std::string &text, const std::string &path,
                                  StateUse use = StateUse::Rewrite);

// The most bytes that values can take once saved after an Apply on engine
// runEngine (--engine), which may add that engine's entries: what a save
// prepares room for. Refuses (Refusal, exit 2) a state that this run could
// push past largestFile, before anything is applied.
size_t largestSaveOf(const PropertyStore &values, int32_t runEngine, const std::string &path);

} // namespace refhost

#endif
