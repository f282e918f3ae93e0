// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Standard descriptors closed when a run starts: /dev/null holds each place,
// so that nothing the tool or a backend opens becomes standard output; lost
// output still fails the run, and a closed standard error does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

const std::string writeError = "outports-audio: write error: Bad file descriptor\n";

TEST(ClosedAtStart, OnlyALostStandardOutputFailsTheRun) {
    // The backend refuses to open when its own file gets a standard descriptor.
    const Args backend = {"--backend", openingAFileBackend, "-ltrt"};
    const struct {
        int closed;
        Args args;
        int exitStatus;
        std::string err;
    } cases[] = {
        {STDERR_FILENO, {"--version"}, 0, ""}, {STDOUT_FILENO, {"--version"}, 1, writeError},
        {STDIN_FILENO, backend, 0, ""},        {STDOUT_FILENO, backend, 1, writeError},
        {STDERR_FILENO, backend, 0, ""},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "descriptor " << row.closed << " closed, " << row.args[0]);
        const ToolRun run = runToolWithClosed(row.args, row.closed);
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.err;
        EXPECT_EQ(run.err, row.err);
        if (row.closed == STDIN_FILENO) {
            ASSERT_FALSE(run.outLines().empty());
            EXPECT_EQ(run.outLines().back(), "result: StatusOk (6)");
        }
    }
}

TEST(ClosedAtStart, TheTraceNeverLandsInTheStateFile) {
    ScratchFolder scratch;
    const std::string state = scratch.path("state.json");
    const ToolRun run = runToolWithClosed({"--state", state, "-ltrt"}, STDOUT_FILENO);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, writeError);
    EXPECT_EQ(runTool({"--show-state", state}).exitStatus, 0) << readFile(state);
}

} // namespace
