// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --list-properties: every property that Apply can touch, from the property
// catalogue, as a table or as JSON Lines.
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_LIST_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_LIST_H

#include <cstdint>
#include <ostream>

namespace refhost {

// engineModule: the module that stands for "the engine" (the one --engine chose).
void printPropertyList(std::ostream &out, uint32_t engineModule, bool json);

} // namespace refhost

#endif
