// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Runs that a hostile file or a careless user makes, outside the cases that
// the other tests of the run name: what they break is shown here, each with
// the smallest fixture that shows it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "backend_files.h"
#include "harness/run_tool.h"
#include "tool_command.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// True when text holds a C0 control other than the newline, DEL, or a C1
// control, written as a byte or in UTF-8: what could drive a terminal.
bool holdsARawControl(const std::string &text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f)) {
            // A continuation byte of well-formed UTF-8 is 0x80 to 0xbf; a C1
            // control in UTF-8 is 0xc2 followed by 0x80 to 0x9f.
            const bool continuation =
                byte >= 0x80 && at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0xc3;
            if (!continuation) {
                return true;
            }
        }
    }
    return false;
}

// A golden file's givenBy is text from the file, shown beside each expected
// call of the comparison: an escape sequence or a C1 control in it must not
// reach the terminal, in the text nor in the JSON comparison.
TEST(HostileGoldenFile, GivenByTextIsEscapedWhereTheComparisonShowsIt) {
    ScratchFolder scratch;
    const ToolRun recorded = runTool({"--json", "-ltrt"});
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    std::string golden;
    bool changed = false;
    for (const std::string &line : recorded.outLines()) {
        json object = json::parse(line);
        if (!changed && object["type"] == "call") {
            object["status"] = 9; // the call then differs, and is shown
            object["everyApply"] = false;
            object["givenBy"] = {"-X\x1b[31m", "\xc2\x9b"
                                               "2J"};
            changed = true;
        }
        golden += object.dump() + "\n";
    }
    const std::string path = scratch.path("golden.jsonl");
    writeFile(path, golden);
    const ToolRun text = runTool({"--expect", path, "-ltrt"});
    EXPECT_NE(text.out.find("stage 1 by -X\\x1b[31m \\xc2\\x9b2J"), std::string::npos) << text.out;
    for (const Args &args :
         {Args{"--expect", path, "-ltrt"}, Args{"--json", "--expect", path, "-ltrt"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_FALSE(holdsARawControl(run.out)) << run.out;
    }
}

// An option that keeps one value, given twice, would run with the second
// alone: a CI line that checks two backends would pass on the second, a box
// whose option file names its state file would save another. Each is refused
// before anything runs; the options that add to a list stay repeatable.
TEST(RepeatedOption, ThatKeepsOneValueIsRefusedNamingBothValues) {
    ScratchFolder scratch;
    const std::string a = scratch.path("a.json");
    const std::string b = scratch.path("b.json");
    writeFile(scratch.path("box.conf"), "--state\n" + a + "\n");
    const std::vector<Args> lines = {
        {"--state", a, "--state", b, "-ltrt"},
        {"@" + scratch.path("box.conf"), "--state=" + b, "-ltrt"},
        {"--engine", "1", "--engine", "2", "-ltrt"},
        {"--backend", simulatedBackend, "--backend", std::string(simulatedBackend) + ":" + b},
        {"--expect", a, "--expect", b, "-ltrt"},
        {"--show-state", a, "--show-state", b},
        {"--check-backend", checkBackend, "--check-backend", simulatedBackend},
    };
    for (const Args &line : lines) {
        const ToolRun run = runTool(line);
        EXPECT_EQ(run.exitStatus, 2) << line[0] << "\n" << run.err;
        EXPECT_NE(run.err.find(" is given twice"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(scratch.entries().size(), 1u) << "nothing but the option file is made";
    const ToolRun repeatable = runTool({"--fail", "4193:set", "--fail", "4217", "--get", "4176",
                                        "--get", "4179", "--fail", "4176=Ok"});
    EXPECT_EQ(repeatable.exitStatus, 0) << repeatable.err;
}

// The POSIX ACL of the file at path, as its extended attribute; "" for none.
std::string accessAcl(const std::string &path) {
    char value[512];
    const ssize_t size = getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return size > 0 ? std::string(value, static_cast<size_t>(size)) : "";
}

// A folder that a team shares through a default ACL gives each new file the
// group's write access: the state file and its lock file that a run makes
// there must get what any new file gets, not a mask cut down by the umask,
// or the next member's run finds the state file read-only.
TEST(NewStateFile, InAFolderWithADefaultAclGetsWhatAnyNewFileGets) {
    ScratchFolder scratch;
    const std::string folder = scratch.path("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string grant = "setfacl -d -m g:" + std::to_string(getgid() == 0 ? 1 : 0) +
                              ":rwx '" + folder + "' 2>/dev/null";
    if (std::system(grant.c_str()) != 0) {
        GTEST_SKIP() << "setfacl cannot give this folder a default ACL here";
    }
    const mode_t before = umask(022);
    const std::string plain = folder + "/plain";
    const int made = open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    const ToolRun run = runTool({"--state", folder + "/s.json", "-ltrt"});
    umask(before);
    ASSERT_GE(made, 0);
    close(made);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_NE(accessAcl(plain), "");
    EXPECT_EQ(accessAcl(folder + "/s.json"), accessAcl(plain));
    EXPECT_EQ(accessAcl(folder + "/s.json.lock"), accessAcl(plain));
}

// "cat golden.jsonl | outports-audio --expect /dev/stdin" names a pipe, not
// a missing file: every file the tool is given says so, as for a FIFO.
TEST(HostileFile, APipeBehindDevStdinIsNamedAsAFifo) {
    const std::vector<Args> lines = {{"--expect", "/dev/stdin", "-ltrt"},
                                     {"--show-state", "/dev/stdin"},
                                     {"--state", "/dev/stdin", "-ltrt"},
                                     {"@/dev/stdin"},
                                     {"--backend", "/dev/stdin", "-ltrt"}};
    for (const Args &line : lines) {
        const ToolRun run = runWrappedTool({"sh", "-c", "echo '{}' | \"$@\"", "sh"}, line);
        EXPECT_EQ(run.exitStatus, 2) << line[0];
        EXPECT_NE(run.err.find("\"/dev/stdin\": a FIFO (a pipe), not a regular file"),
                  std::string::npos)
            << run.err;
    }
}

// A backend whose open puts SIGPIPE and SIGXFSZ back to their default would
// let a closed reader or a file-size limit end the run in the middle of Apply,
// without a word; they stay ignored, and the limit is a write error.
TEST(HostileBackend, ThatResetsTheOutputSignalsDoesNotEndTheRun) {
    // ulimit -f counts blocks of 512 bytes; the JSON trace is several kilobytes.
    const ToolRun run =
        runWrappedTool({"sh", "-c", "ulimit -f 1 && exec \"$@\"", "sh"},
                       {"--json", "--backend", resettingOutputSignalsBackend, "-Volume", "-6"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err, "outports-audio: write error: File too large\n");
}

// The tool checks a backend's descriptor before its open; one that its own
// open then changes (its functions nulled) must not make the tool call null.
TEST(HostileBackend, ThatChangesItsDescriptorInOpenIsCalledAsChecked) {
    for (const Args &args : {Args{"--backend", nullingInOpenBackend, "-Volume", "-6"},
                             Args{"--backend", nullingInOpenBackend, "--get", "4193:0"}}) {
        const ToolRun run = runTool(args);
        EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1) << run.exitStatus << run.err;
        EXPECT_NE(run.out.find("4193"), std::string::npos) << run.out;
    }
}

// A backend that calls exit(0) inside a call must not end the run as if it
// had applied: the call is named, and the status is a failure.
TEST(HostileBackend, ThatExitsInACallEndsTheRunAsAFailureNamingTheCall) {
    const ToolRun run = runTool({"--backend", exitingCallBackend, "-Volume", "-6"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_NE(run.err.find("outports-audio: the backend called exit during call 3 ("),
              std::string::npos)
        << run.err;
}

// --check-backend through the handshake test backend (in front of the
// simulated backend module and its state file), which waits in the 85th call
// of the first session that makes so many, one of the checks that write,
// while the test sends the signals. Gives how the run ended; its output and
// standard error go to the scratch folder.
int checkInterruptedBy(const std::vector<int> &signals, const ScratchFolder &scratch,
                       const std::string &state) {
    int ready[2];
    int go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) {
        throw std::runtime_error("no pipe");
    }
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    fcntl(go[1], F_SETFD, FD_CLOEXEC);
    const std::string argument = std::string(signalHandshakeBackend) +
                                 ":85:" + std::to_string(ready[1]) + ":" + std::to_string(go[0]) +
                                 ":" + scratch.path("engine.log") + ":" + simulatedBackend + ":" +
                                 state;
    ProgramStart start;
    start.words = toolCommandLine({"--check-backend", argument});
    start.outPath = scratch.path("stdout");
    start.errPath = scratch.path("stderr");
    start.signalsAtDefault = true;
    const pid_t child = startProgram(start);
    close(ready[1]);
    close(go[0]);
    char byte = 0;
    const bool waits = read(ready[0], &byte, 1) == 1;
    for (const int number : signals) {
        if (waits) {
            kill(child, number);
        }
    }
    ssize_t written = write(go[1], "g", 1);
    (void)written;
    close(go[1]);
    close(ready[0]);
    const int status = waitStatusOf(child);
    EXPECT_TRUE(waits) << "the engine never waited: " << readFile(scratch.path("stderr"));
    return status;
}

// A check writes the board; a Ctrl-C or a SIGTERM in the middle of it must
// still give the board back what it held, say so, and end by the signal.
TEST(InterruptedCheck, RestoresTheBoardAndEndsByTheSignal) {
    // Restoring the board writes to the handshake's pipe, whose reader is gone.
    std::signal(SIGPIPE, SIG_IGN);
    ScratchFolder scratch;
    const std::string state = scratch.path("board.json");
    ASSERT_EQ(runTool({"--state", state, "-Volume", "-6", "-Mute", "12", "0"}).exitStatus, 0);
    const json before = json::parse(readFile(state));

    const int status = checkInterruptedBy({SIGTERM}, scratch, state);
    const std::string err = readFile(scratch.path("stderr"));
    const std::string out = readFile(scratch.path("stdout"));
    ASSERT_TRUE(WIFSIGNALED(status)) << err;
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << err;
    EXPECT_NE(err.find("outports-audio: SIGTERM: stopping once this check is done; the board is "
                       "then restored"),
              std::string::npos)
        << err;
    EXPECT_NE(out.find("board restored: "), std::string::npos) << out;
    EXPECT_NE(out.find("stopped by SIGTERM after "), std::string::npos) << out;

    // The channels' volumes and GPIO 12, which the board held before the
    // check, hold the same again.
    const json after = json::parse(readFile(state));
    EXPECT_EQ(after["perIndex"]["27"]["4193"], before["perIndex"]["27"]["4193"]) << after.dump();
    EXPECT_EQ(after["perIndex"]["2"]["4001"]["12"], before["perIndex"]["2"]["4001"]["12"]);
    EXPECT_EQ(after["modules"]["27"]["4193"], before["modules"]["27"]["4193"]);
}

// A second signal ends the check at once, and says that the board is not
// restored rather than what an Apply would leave.
TEST(InterruptedCheck, ASecondSignalEndsItSayingTheBoardIsNotRestored) {
    std::signal(SIGPIPE, SIG_IGN);
    ScratchFolder scratch;
    const std::string state = scratch.path("board.json");
    ASSERT_EQ(runTool({"--state", state, "-Volume", "-6"}).exitStatus, 0);
    const int status = checkInterruptedBy({SIGINT, SIGTERM}, scratch, state);
    const std::string err = readFile(scratch.path("stderr"));
    ASSERT_TRUE(WIFSIGNALED(status)) << err;
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << err;
    EXPECT_NE(err.find("outports-audio: SIGTERM again, during call "), std::string::npos) << err;
    EXPECT_NE(err.find("the board is not restored"), std::string::npos) << err;
}

} // namespace
