// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The --state file: the simulated engine's stored property values as JSON, so
// that consecutive runs of the reference host see what earlier runs wrote.
//
//     {"modules": {"27": {"4176": "80bb0000", "4217": "21000000..."}}}
//
// Keys are decimal module and property numbers; each value is the payload as
// the engine stored it, two lower-case hex digits per byte in memory order.
#ifndef OUTPORTS_AUDIO_REFHOST_ENGINE_STATE_FILE_H
#define OUTPORTS_AUDIO_REFHOST_ENGINE_STATE_FILE_H

#include <stdexcept>
#include <string>

#include "simulated_engine.h"

namespace refhost {

// A state file that cannot be read or does not hold a state. The message names
// the file and, for damaged JSON, the line; for a well-formed file with a
// wrong entry, the entry's JSON pointer.
class StateFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The JSON form; StateFileSession reads and writes the file. An entry of a
// property the host knows must have that property's size.
std::string engineStateToJson(const PropertyStore &values);
PropertyStore engineStateFromJson(const std::string &text, const std::string &path);

} // namespace refhost

#endif
