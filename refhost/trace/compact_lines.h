// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// --format compact: trace, --get, --dump and --verify lines of at most
// compactWidth columns, for a board's serial console. Names are short ("e0" for engine 0, the
// status without "Status"), and the decoded fields that do not fit are left out: the payload, which
// comes first, holds them all.
#ifndef OUTPORTS_AUDIO_REFHOST_COMPACT_LINES_H
#define OUTPORTS_AUDIO_REFHOST_COMPACT_LINES_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "common/console_width.h"
#include "trace/property_trace.h"

namespace refhost {

// The property's short name: "mclk-factor" for "master-clock factor"; the
// catalogue's cut to 12 characters for one that has none.
std::string compactPropertyName(const PropertyDescription &description);

// "e0", "gpio", "clk", or "m0x1234" for a module the catalogue does not know.
std::string compactModuleName(uint32_t module);

// One call: direction, module, property, name, size, status ("*" when --fail
// answered it), "verify" or the stage ("s27"), the payload (cut with ".."
// when even it does not fit) and the decoded fields that fit.
std::string compactTraceLine(const PropertyCall &call);

// One read of --get or --dump; a read not answered names its index and status.
std::string compactReadLine(uint32_t module, const PropertyDescription &description, uint32_t index,
                            Status status, const Bytes &payload, bool injected);

// A text broken at spaces into lines of at most compactWidth columns, each
// after the first indented by two spaces; a word longer than a line stands
// alone on its own.
std::vector<std::string> wrappedCompact(const std::string &text);

// text on a line of its own, or in the lines of wrappedCompact when compact:
// a message among the lines of a trace or of --verify.
void printWrappedIfCompact(std::ostream &out, const std::string &text, bool compact);

} // namespace refhost

#endif
