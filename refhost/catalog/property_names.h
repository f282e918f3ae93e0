// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A property as --get, --set and --fail name it: by its number, or by its
// catalogue name typed without spaces ("master-clock-factor" for "master-clock
// factor"), in any case, so that it needs no quoting in a shell.
#ifndef OUTPORTS_AUDIO_REFHOST_PROPERTY_NAMES_H
#define OUTPORTS_AUDIO_REFHOST_PROPERTY_NAMES_H

#include <string>
#include <vector>

#include "catalog/property_catalog.h"

namespace refhost {

// The catalogue name with each space written as "-": "master-clock-factor".
std::string typedPropertyName(const PropertyDescription &description);
// Every property's typed name, in catalogue order, for the completion.
std::vector<std::string> typedPropertyNames();

// The property that text names, by decimal number or by typed name; null
// when it names none.
const PropertyDescription *propertyNamedBy(const std::string &text);

// The typed names nearest to text, as the unknown-option message finds its
// candidates; empty when none is near.
std::vector<std::string> nearestPropertyNames(const std::string &text);

} // namespace refhost

#endif
