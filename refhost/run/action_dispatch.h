// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The tool's actions as a table: one row per HostAction, in the order of the
// enumeration, each with the function that runs it. main.cpp hands every
// action off through it, in one call.
#ifndef OUTPORTS_AUDIO_REFHOST_ACTION_DISPATCH_H
#define OUTPORTS_AUDIO_REFHOST_ACTION_DISPATCH_H

#include "command_line/action_table.h"
#include "command_line/host_options.h"
#include "run/invocation.h"

namespace refhost {

// An action's function: the exit status of the run it makes.
using ActionFunction = int (*)(const Invocation &invocation);

struct ActionRunner {
    HostAction action;
    ActionFunction run;
};

// The row of action.
const ActionRunner &runnerOf(HostAction action);

// The whole run of a command line: parsed (parseInvocation), then handed to
// its action's function. A Refusal is reported with exit status 2, any other
// failure with exit status 1.
int runCommandLine(int argc, char *argv[]);

} // namespace refhost

#endif
