// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// What a backend that dies or hangs in one call leaves: the call in flight
// named on standard error (its number, direction, engine, property and
// index), for --check-backend the check and the totals so far, and the run
// ended by the signal itself. The engines are the check test engine's
// variants that crash, trap, abort, overflow their stack or wait on a pipe
// handshake in one call (tests/refhost/checks/check_backends.c).
//
// Under the sanitizer presets the runtime would take these signals first and
// print its own report: the runs here tell it to leave them alone
// (handle_segv=0 and the like), as a user's build without a sanitizer has it.
// ThreadSanitizer keeps each thread's calls on a stack of its own, which a
// stack overflow runs over too, so that the handler is not reached every time:
// that row is skipped there, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "backend_files.h"
#include "harness/every_option.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;

#if defined(__SANITIZE_THREAD__)
constexpr bool underThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool underThreadSanitizer = true;
#else
constexpr bool underThreadSanitizer = false;
#endif
#else
constexpr bool underThreadSanitizer = false;
#endif

const char sanitizersLeaveTheSignals[] =
    "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0";
const std::vector<std::string> crashEnvironment = {
    std::string("ASAN_OPTIONS=") + sanitizersLeaveTheSignals,
    std::string("TSAN_OPTIONS=") + sanitizersLeaveTheSignals, "UBSAN_OPTIONS=halt_on_error=1"};

// The crashes are expected: no core files.
void noCoreFiles() {
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
}

const std::string endsNow =
    ", which has not returned: the run ends now, without closing the engine";

struct CrashCase {
    const char *what;
    Args args;
    int signal;
    std::vector<std::string> err;
    bool overflowsTheStack = false;
};

void PrintTo(const CrashCase &row, std::ostream *os) {
    *os << row.what;
}

const CrashCase crashCases[] = {
    {"Apply: a SIGSEGV in the 4203 write",
     {"--backend", checkCrashingSubcodeBackend, "--engine", "1", "-SubcodeBit", "1"},
     SIGSEGV,
     {"outports-audio: SIGSEGV in the backend, during call 5 (set engine 1 4203 subcode)" +
      endsNow}},
    {"Apply: a stack overflow in the 4203 write",
     {"--backend", checkOverflowingStackBackend, "-SubcodeBit", "1", "-Volume", "-6"},
     SIGSEGV,
     {"outports-audio: SIGSEGV in the backend, during call 5 (set engine 0 4203 subcode)" +
      endsNow},
     true},
    {"Apply: an abort in close",
     {"--backend", checkAbortingCloseBackend, "-Volume", "-6"},
     SIGABRT,
     {"outports-audio: SIGABRT in the backend, during the backend's close, after call 16 (set "
      "engine 0 4193 volume, channel 11), which has not returned: the run ends now, and the "
      "close may not be complete"}},
    {"--get: a trap in the read of channel 3",
     {"--backend", checkTrappingVolumeReadBackend, "--get", "4193:3"},
     SIGILL,
     {"outports-audio: SIGILL in the backend, during call 1 (get engine 0 4193 volume, channel 3)" +
      endsNow}},
    {"--dump: a trap in the read of channel 3",
     {"--backend", checkTrappingVolumeReadBackend, "--dump"},
     SIGILL,
     {"outports-audio: SIGILL in the backend, during call 70 (get engine 0 4193 volume, channel "
      "3)" +
      endsNow}},
    {"--check-backend: a SIGSEGV in the 4203 write",
     {"--check-backend", checkCrashingSubcodeBackend},
     SIGSEGV,
     {"outports-audio: SIGSEGV in the backend, during call 6 of check \"writes accepted\" (set "
      "engine 0 4203 subcode)" +
          endsNow,
      "outports-audio: the checks so far: 4 passed, 0 failed, 2 warnings, 0 skipped; the board "
      "is not restored"}},
    {"--check-backend: an abort in the first close",
     {"--check-backend", checkAbortingCloseBackend},
     SIGABRT,
     {"outports-audio: SIGABRT in the backend, during the backend's close in check \"open and "
      "close\", which has not returned: the run ends now, and the close may not be complete",
      "outports-audio: the checks so far: 0 passed, 0 failed, 0 warnings, 0 skipped; the board "
      "is not restored"}},
};

class Crashes : public testing::TestWithParam<CrashCase> {};

TEST_P(Crashes, NameTheCallInFlightAndEndByTheSignal) {
    const CrashCase &row = GetParam();
    if (row.overflowsTheStack && underThreadSanitizer) {
        GTEST_SKIP() << "ThreadSanitizer's own stack of calls overflows with the thread's";
    }
    noCoreFiles();
    const ToolRun run = runTool(row.args, crashEnvironment);
    EXPECT_EQ(run.exitStatus, 128 + row.signal) << run.err;
    // Under qemu-user the emulator adds a line of its own as the process
    // dies of the signal ("qemu: uncaught target signal 11 ..."): not the tool's.
    std::vector<std::string> lines = run.errLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string &line) {
                                   return line.rfind("qemu: uncaught target signal", 0) == 0;
                               }),
                lines.end());
    EXPECT_EQ(lines, row.err);
}

INSTANTIATE_TEST_SUITE_P(Backends, Crashes, testing::ValuesIn(crashCases));

// The rows that a check finished before the crash stay on standard output.
TEST(Crashes, TheCheckRowsBeforeTheCrashStay) {
    noCoreFiles();
    const ToolRun run = runTool({"--check-backend", checkCrashingSubcodeBackend}, crashEnvironment);
    ASSERT_EQ(run.outLines().size(), 4u) << run.out;
    EXPECT_EQ(run.outLines()[0], "ok   open and close: 1 finding");
    EXPECT_EQ(run.outLines()[1].rfind("warn reads from boot: ", 0), 0u) << run.out;
}

// So do the reads of --dump before the crash, each flushed as it is read.
TEST(Crashes, TheReadsBeforeTheCrashStay) {
    noCoreFiles();
    const ToolRun run =
        runTool({"--backend", checkTrappingVolumeReadBackend, "--dump"}, crashEnvironment);
    ASSERT_EQ(run.outLines().size(), 69u) << run.out;
    EXPECT_EQ(run.outLines().back(),
              "engine 0         4193  volume                   [8]  channel=2  -> "
              "StatusNoCurrentValue");
}

// A backend that installs a handler of its own when it opens keeps it: the
// tool's handler, installed before the backend was loaded, is replaced.
TEST(Crashes, ABackendsOwnHandlerWins) {
    const ToolRun run =
        runTool({"--backend", checkOwnCrashHandlerBackend, "-SubcodeBit", "1"}, crashEnvironment);
    EXPECT_EQ(run.exitStatus, 42);
    EXPECT_EQ(run.err, "board handler\n");
}

// A pipe whose ends the tool inherits.
struct Handshake {
    int ready[2] = {-1, -1};
    int go[2] = {-1, -1};
    Handshake() {
        if (pipe(ready) != 0 || pipe(go) != 0) {
            throw std::runtime_error("no pipe");
        }
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        fcntl(go[1], F_SETFD, FD_CLOEXEC);
    }
    ~Handshake() {
        for (int end : {ready[0], ready[1], go[0], go[1]}) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    // "READY:GO", the argument of the slow variants.
    std::string argument() const { return std::to_string(ready[1]) + ":" + std::to_string(go[0]); }
    // Once the tool started: only it holds its ends now.
    void startedTool() {
        close(ready[1]);
        close(go[0]);
        ready[1] = go[0] = -1;
    }
    bool engineWaits() const {
        char byte = 0;
        ssize_t got = 0;
        while ((got = read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        return got == 1;
    }
    void release() const {
        const char byte = 'g';
        ssize_t written = write(go[1], &byte, 1);
        (void)written;
    }
};

// The test build of the tool, its watchdog's limit lowered to 50 ms,
// without waiting for it.
pid_t startTestSeamsTool(const Args &args, const ScratchFolder &scratch) {
    ProgramStart start;
    start.words = testSeamsCommandLine(args);
    start.environment = {"OUTPORTS_AUDIO_TEST_SLOW_CALL_MS=50"};
    start.outPath = scratch.path("stdout");
    start.errPath = scratch.path("stderr");
    return startProgram(start);
}

// The watchdog writes its line while the call waits; the test looks until
// it is there, and gives up after a while that no watchdog needs.
bool errorShowsWithin(const ScratchFolder &scratch, const std::string &text) {
    for (int look = 0; look < 2000; ++look) {
        if (readFile(scratch.path("stderr")).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(SlowCalls, ACallThatDoesNotReturnIsNamedWhileItRuns) {
    ScratchFolder scratch;
    Handshake handshake;
    const pid_t tool = startTestSeamsTool(
        {"--backend", std::string(checkSlowSubcodeBackend) + ":" + handshake.argument(),
         "-SubcodeBit", "1"},
        scratch);
    handshake.startedTool();
    ASSERT_TRUE(handshake.engineWaits());
    const std::string line =
        "outports-audio: call 5 (set engine 0 4203 subcode) has not returned after 50 ms\n";
    EXPECT_TRUE(errorShowsWithin(scratch, line)) << readFile(scratch.path("stderr"));
    // Named once, however long it goes on waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    handshake.release();
    const int status = waitStatusOf(tool);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(scratch.path("stderr")), line);
}

// A SIGTERM while a check waits in a call: the check runs to its end, no
// later check runs, the board is given back what it held, the report says
// how far it got, and the run ends by SIGTERM.
TEST(SlowCalls, ACheckStoppedBySigtermRestoresTheBoard) {
    ScratchFolder scratch;
    Handshake handshake;
    // Outside a run of the check, the handshake has no pipe and does not wait.
    const std::string unwatched =
        std::string(checkSlowKeepingRegistersBackend) + ":-1:-1:" + scratch.path("registers");
    const auto dumped = [&] {
        std::string text;
        for (const char *engine : {"0", "1"}) {
            text += runTool({"--backend", unwatched, "--engine", engine, "--dump"}).out;
        }
        return text;
    };
    for (const char *engine : {"0", "1"}) {
        ASSERT_EQ(
            runTool(joined({"--backend", unwatched, "--engine", engine}, everyOption())).exitStatus,
            0);
    }
    ASSERT_EQ(runTool({"--backend", unwatched, "-sf", "48000", "-Volume", "-3"}).exitStatus, 0);
    const std::string before = dumped();

    const pid_t tool = startTestSeamsTool(
        {"--check-backend", std::string(checkSlowKeepingRegistersBackend) + ":" +
                                handshake.argument() + ":" + scratch.path("registers")},
        scratch);
    handshake.startedTool();
    ASSERT_TRUE(handshake.engineWaits());
    EXPECT_TRUE(errorShowsWithin(scratch, "of check \"writes accepted\" (set engine 0 4203 "
                                          "subcode) has not returned after 50 ms\n"))
        << readFile(scratch.path("stderr"));
    kill(tool, SIGTERM);
    handshake.release();
    const int status = waitStatusOf(tool);
    ASSERT_TRUE(WIFSIGNALED(status)) << readFile(scratch.path("stderr"));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);

    const std::vector<std::string> out =
        ToolRun{0, readFile(scratch.path("stdout")), ""}.outLines();
    std::vector<std::string> rows;
    for (const std::string &line : out) {
        if (line.rfind("     ", 0) != 0) {
            rows.push_back(line.substr(0, line.find(':')));
        }
    }
    const std::vector<std::string> expected = {
        "ok   open and close",  "ok   reads from boot",
        "ok   writes accepted", "stopped by SIGTERM after 3 of 6 checks",
        "ok   board restored",  "122 passed, 0 failed, 0 warnings, 0 skipped"};
    EXPECT_EQ(rows, expected) << readFile(scratch.path("stdout"));
    const std::vector<std::string> err =
        ToolRun{0, "", readFile(scratch.path("stderr"))}.errLines();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(),
              "outports-audio: SIGTERM: stopping once this check is done; the board is then "
              "restored (a second signal ends the run at once)");
    EXPECT_EQ(dumped(), before);
}

// The same stop in JSON: an object says how far the checks got.
TEST(SlowCalls, ACheckStoppedBySigtermSaysHowFarInJson) {
    ScratchFolder scratch;
    Handshake handshake;
    const pid_t tool =
        startTestSeamsTool({"--json", "--check-backend",
                            std::string(checkSlowSubcodeBackend) + ":" + handshake.argument()},
                           scratch);
    handshake.startedTool();
    ASSERT_TRUE(handshake.engineWaits());
    kill(tool, SIGTERM);
    handshake.release();
    const int status = waitStatusOf(tool);
    ASSERT_TRUE(WIFSIGNALED(status)) << readFile(scratch.path("stderr"));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::vector<std::string> types;
    for (const std::string &line : ToolRun{0, readFile(scratch.path("stdout")), ""}.outLines()) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object["type"] == "checksStopped") {
            EXPECT_EQ(object,
                      nlohmann::json::parse(R"({"type": "checksStopped", "signal": "SIGTERM",
                                                        "checksRun": 3, "checks": 6})"));
        }
        if (object["type"] != "finding") {
            types.push_back(object["type"]);
        }
    }
    const std::vector<std::string> expected = {"check",         "check", "check",
                                               "checksStopped", "check", "checkTotals"};
    EXPECT_EQ(types, expected);
}

} // namespace
