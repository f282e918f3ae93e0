// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// A run stopped in the middle by what happens to the process: a terminating
// signal, a second one, a reader that goes away. The engine is the test
// backend SIGNAL_HANDSHAKE in front of the simulated backend module: it waits
// in one call on a pipe handshake while the test sends its signal, and logs
// every call it received. Each case checks that every call is accounted for
// (it reached the engine, or the trace marks it interrupted), that close was
// called, the lines on standard error, the result, how the parent saw the run
// end, and that the state file holds what the engine was sent.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "backend_files.h"
#include "harness/output_lines.h"
#include "harness/run_tool.h"
#include "tool_command.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// A pipe whose test end does not reach the tool.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error("no pipe");
        }
        read = ends[0];
        write = ends[1];
    }
    static void closeEnd(int *end) {
        if (*end >= 0) {
            close(*end);
            *end = -1;
        }
    }
    ~Pipe() {
        closeEnd(&read);
        closeEnd(&write);
    }
};

// Standard error's lines without the watchdog's: the engine waits in its
// call while the test signals the run, which on a slow or emulated machine
// can outlast the watchdog's limit; its line is the crash tests' to check.
std::vector<std::string> errLinesOf(const std::string &err) {
    std::vector<std::string> lines;
    for (const std::string &line : linesOf(err)) {
        if (line.find(" has not returned after ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

void keepFromChild(int descriptor) {
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

// The tool, started with the handshake's pipe ends, standard output into a
// file or a pipe of the test's, standard error into a file, and every signal
// at its default disposition and unblocked, whatever the test process has.
class HandshakeRun {
  public:
    // ignored: a signal left as the test process has it (ignored), or 0.
    HandshakeRun(const Args &args, const ScratchFolder &scratch, long blockAt, bool outputPipe,
                 int ignored)
        : errPath_(scratch.path("stderr")), outPath_(scratch.path("stdout")) {
        keepFromChild(ready_.read);
        keepFromChild(go_.write);
        keepFromChild(out_.read);
        const std::string argument = std::string(signalHandshakeBackend) + ":" +
                                     std::to_string(blockAt) + ":" + std::to_string(ready_.write) +
                                     ":" + std::to_string(go_.read) + ":" + logPath(scratch) + ":" +
                                     simulatedBackend + ":" + scratch.path("s.json");
        ProgramStart start;
        start.words = toolCommandLine(joined({"--backend", argument}, args));
        start.outPath = outPath_;
        start.outDescriptor = outputPipe ? out_.write : -1;
        start.errPath = errPath_;
        start.signalsAtDefault = true;
        start.keepIgnored = ignored;
        child_ = startProgram(start);
        // Only the tool holds these now: a run that ends closes them.
        Pipe::closeEnd(&ready_.write);
        Pipe::closeEnd(&go_.read);
        Pipe::closeEnd(&out_.write);
    }
    ~HandshakeRun() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            wait();
        }
    }

    static std::string logPath(const ScratchFolder &scratch) { return scratch.path("engine.log"); }

    // True when the engine waits in its call; false when the run ended first.
    bool engineWaits() {
        char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(ready_.read, &byte, 1)) < 0 && errno == EINTR) {
        }
        return got == 1;
    }
    void signal(int number) const { kill(child_, number); }
    // Until the run writes to standard error, as its handler does: the signal
    // has then come while the engine's call still waits.
    void awaitErrorOutput() const {
        for (int tries = 0; tries < 1000 && errLinesOf(readFile(errPath_)).empty(); ++tries) {
            usleep(5000);
        }
    }
    // As "| head -n 1" does: the first line, then the reader goes away.
    std::string readFirstLineAndGo() {
        std::string line;
        char byte = 0;
        while (::read(out_.read, &byte, 1) == 1 && byte != '\n') {
            line += byte;
        }
        Pipe::closeEnd(&out_.read);
        return line;
    }
    void release() {
        const char byte = 'g';
        ssize_t written = ::write(go_.write, &byte, 1); // fails on a run that ended
        (void)written;
        Pipe::closeEnd(&go_.write);
    }
    int wait() {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        return status;
    }
    std::string out() const { return readFile(outPath_); }
    std::string err() const { return readFile(errPath_); }

  private:
    Pipe ready_;
    Pipe go_;
    Pipe out_;
    std::string errPath_;
    std::string outPath_;
    pid_t child_ = -1;
};

bool startsWith(const std::string &text, const std::string &start) {
    return text.compare(0, start.size(), start) == 0;
}

// The engine's log: each call it received, and "close".
struct EngineLog {
    std::vector<std::string> calls;
    bool closed = false;
};

EngineLog engineLog(const std::string &path) {
    EngineLog log;
    for (const std::string &line : linesOf(readFile(path))) {
        if (line == "close") {
            log.closed = true;
        } else {
            log.calls.push_back(line);
        }
    }
    return log;
}

// The state that the engine holds after the logged calls, starting from
// before: each write is its property's last write, and a volume write also
// its channel's value.
json stateAfter(json before, const EngineLog &log) {
    for (const std::string &call : log.calls) {
        std::istringstream words(call);
        std::string direction, module, property, payload;
        words >> direction >> module >> property >> payload;
        if (direction != "set") {
            continue;
        }
        before["modules"][module][property] = payload;
        if (property == "4193") {
            const unsigned long channel = std::stoul(payload.substr(0, 2), nullptr, 16);
            before["perIndex"][module][property][std::to_string(channel)] = payload;
        }
    }
    return before;
}

// "set 27 4193 0300000000000008" for a call of the JSON trace.
std::string logLineOf(const json &call) {
    std::string line = call["direction"].get<std::string>() + " " +
                       std::to_string(call["module"].get<unsigned>()) + " " +
                       std::to_string(call["property"].get<unsigned>());
    return call["direction"] == "set" ? line + " " + call["payload"].get<std::string>() : line;
}

const std::string stopping = ": stopping; no more calls go to the engine, which is then closed "
                             "(a second signal ends the run at once)";
const std::string volumeNotSent = "outports-audio: apply failed: property 4193 (volume) answered "
                                  "status 9, not sent: the run was interrupted";

std::string interruptedLine(const std::string &signal, const std::string &call) {
    return "outports-audio: interrupted by " + signal + ": call " + call +
           " was the last that reached the engine, which was then closed";
}

std::string signalName(int number) {
    const std::map<int, std::string> names = {
        {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};
    return names.at(number);
}

struct SignalCase {
    const char *what;
    Args args;
    long blockAt;             // the engine's call (from 1) that waits; 0: its close
    std::vector<int> signals; // sent while it waits; none: the reader goes away
    int ignoredAtStart;       // a signal the parent ignores, or 0
    // What the run must do.
    int endedBy;        // the signal the parent sees it end by; 0: it exits
    int exitStatus;     // when it exits
    size_t engineCalls; // the calls that reached the engine
    bool closed;
    size_t traceCalls;  // the calls of the trace (reads for --dump)
    std::string result; // the text result line, or the JSON result's statusName; "": none
    std::vector<std::string> err;
};

void PrintTo(const SignalCase &row, std::ostream *os) {
    *os << row.what;
}

const Args volume = {"-Volume", "-6"};
const Args volumeJson = {"--json", "-Volume", "-6"};

const SignalCase signalCases[] = {
    {"SIGTERM in the 8th call",
     volumeJson,
     8,
     {SIGTERM},
     0,
     SIGTERM,
     0,
     8,
     true,
     9,
     "StatusBadValue",
     {"outports-audio: SIGTERM" + stopping, volumeNotSent,
      interruptedLine("SIGTERM", "8 (set engine 0 4193 volume)")}},
    {"SIGINT in the 8th call",
     volume,
     8,
     {SIGINT},
     0,
     SIGINT,
     0,
     8,
     true,
     9,
     "result: StatusBadValue (9)",
     {"outports-audio: SIGINT" + stopping, volumeNotSent,
      interruptedLine("SIGINT", "8 (set engine 0 4193 volume)")}},
    {"SIGHUP in the first call",
     volumeJson,
     1,
     {SIGHUP},
     0,
     SIGHUP,
     0,
     1,
     true,
     2,
     "StatusBadValue",
     {"outports-audio: SIGHUP" + stopping,
      "outports-audio: apply failed: property 4217 (output configuration) answered status 9, "
      "not sent: the run was interrupted",
      interruptedLine("SIGHUP", "1 (set engine 0 4200 opening write)")}},
    {"SIGTERM while the engine closes",
     volumeJson,
     0,
     {SIGTERM},
     0,
     SIGTERM,
     0,
     15,
     true,
     15,
     "StatusOk",
     {"outports-audio: SIGTERM: stopping once the engine is closed (a second signal ends the "
      "run at once)",
      interruptedLine("SIGTERM", "15 (set engine 0 4193 volume)")}},
    {"a second signal in the 8th call",
     volume,
     8,
     {SIGINT, SIGTERM},
     0,
     SIGTERM,
     0,
     8,
     false,
     7,
     "",
     {"outports-audio: SIGINT" + stopping,
      "outports-audio: SIGTERM again, during call 8 (set engine 0 4193 volume, channel 4), which "
      "the engine has not answered: the run ends now, without closing the engine or saving its "
      "state"}},
    {"SIGPIPE: the reader goes away in the 8th call",
     volume,
     8,
     {},
     0,
     0,
     1,
     15,
     true,
     0,
     "",
     {"outports-audio: write error: Broken pipe"}},
    {"SIGHUP ignored at start stays ignored",
     volumeJson,
     8,
     {SIGHUP},
     SIGHUP,
     0,
     0,
     15,
     true,
     15,
     "StatusOk",
     {}},
    {"--dump: SIGTERM in the 5th read",
     {"--dump"},
     5,
     {SIGTERM},
     0,
     SIGTERM,
     0,
     5,
     true,
     5,
     "",
     {"outports-audio: SIGTERM" + stopping,
      interruptedLine("SIGTERM", "5 (get engine 0 4203 subcode)")}},
};

class Signals : public testing::TestWithParam<SignalCase> {};

// The calls of the trace: each of the first engineCalls is the engine's
// logged call, each after it is marked interrupted; then the result.
void checkTrace(const SignalCase &row, const std::string &out, const EngineLog &log) {
    const std::vector<std::string> lines = linesOf(out);
    const bool json = row.args.front() == "--json";
    std::vector<std::string> calls;
    std::optional<nlohmann::json> result;
    for (const std::string &line : lines) {
        if (!json) {
            if (startsWith(line, "result: ")) {
                EXPECT_EQ(line, row.result);
                result = nlohmann::json();
            } else {
                calls.push_back(line);
            }
            continue;
        }
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object["type"] == "result") {
            result = object;
            continue;
        }
        ASSERT_EQ(object["type"], "call") << line;
        const size_t number = object["call"];
        EXPECT_EQ(number, calls.size() + 1);
        if (number <= row.engineCalls) {
            EXPECT_FALSE(object.contains("interrupted")) << line;
            EXPECT_EQ(logLineOf(object), log.calls[number - 1]);
        } else {
            EXPECT_EQ(object.value("interrupted", false), true) << line;
            EXPECT_EQ(object["statusName"], "StatusBadValue");
        }
        calls.push_back(line);
    }
    if (row.args.front() == "--dump") {
        EXPECT_EQ(lines.size(), row.traceCalls) << out;
        return;
    }
    ASSERT_EQ(calls.size(), row.traceCalls) << out;
    for (size_t i = 0; i < calls.size(); ++i) {
        const bool interrupted = calls[i].find(" (interrupted)") != std::string::npos;
        EXPECT_EQ(json || interrupted, json || i >= row.engineCalls) << calls[i];
    }
    ASSERT_EQ(result.has_value(), !row.result.empty()) << out;
    if (json && result) {
        EXPECT_EQ((*result)["statusName"], row.result);
        if (row.endedBy != 0) {
            const nlohmann::json expected = {{"signal", signalName(row.signals.front())},
                                             {"lastEngineCall", row.engineCalls}};
            EXPECT_EQ((*result)["interrupted"], expected);
        } else {
            EXPECT_FALSE(result->contains("interrupted"));
        }
    }
}

TEST_P(Signals, EndSoundlyWithEveryCallAccountedFor) {
    const SignalCase &row = GetParam();
    if (row.ignoredAtStart != 0 && toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "under qemu-user an ignored signal can cut the engine's blocking read "
                        "short, which a kernel never does";
    }
    // Releasing an engine whose run has ended writes to a pipe without a reader.
    std::signal(SIGPIPE, SIG_IGN);
    ScratchFolder scratch;
    // Before: every channel at -12 dB, from a run of the built-in engine, so that
    // Apply makes 15 calls, the twelve volumes last.
    const std::string state = scratch.path("s.json");
    ASSERT_EQ(runTool({"--state", state, "-Volume", "-12"}).exitStatus, 0);
    std::remove((state + ".lock").c_str());
    const std::string before = readFile(state);

    if (row.ignoredAtStart != 0) {
        std::signal(row.ignoredAtStart, SIG_IGN);
    }
    std::optional<HandshakeRun> run;
    run.emplace(row.args, scratch, row.blockAt, row.signals.empty(), row.ignoredAtStart);
    if (row.ignoredAtStart != 0) {
        std::signal(row.ignoredAtStart, SIG_DFL);
    }
    ASSERT_TRUE(run->engineWaits()) << run->err();
    if (row.signals.empty()) {
        EXPECT_NE(run->readFirstLineAndGo(), "");
    }
    // The first signal is handled before the call is let go, as in a slow
    // board's call: the engine's blocking read there must not be cut short.
    for (const int number : row.signals) {
        run->signal(number);
        if (number == row.signals.front() && row.ignoredAtStart == 0) {
            run->awaitErrorOutput();
        }
    }
    run->release();
    const int status = run->wait();
    const std::string out = run->out();
    const std::string err = run->err();

    if (row.endedBy != 0) {
        ASSERT_TRUE(WIFSIGNALED(status)) << err;
        EXPECT_EQ(WTERMSIG(status), row.endedBy) << err;
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << err;
        EXPECT_EQ(WEXITSTATUS(status), row.exitStatus) << err;
    }
    EXPECT_EQ(errLinesOf(err), row.err);

    const EngineLog log = engineLog(HandshakeRun::logPath(scratch));
    EXPECT_EQ(log.calls.size(), row.engineCalls);
    EXPECT_EQ(log.closed, row.closed);
    if (!row.signals.empty()) {
        checkTrace(row, out, log);
    }

    // What close saved is what the engine was sent; no close, no save.
    if (row.closed) {
        EXPECT_EQ(json::parse(readFile(state)), stateAfter(json::parse(before), log));
    } else {
        EXPECT_EQ(readFile(state), before);
    }
    for (const std::string &entry : scratch.entries()) {
        EXPECT_FALSE(startsWith(entry, ".s.json.")) << "a temporary file is left: " << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Run, Signals, testing::ValuesIn(signalCases));

// As --get and --dump read no further after the signal, --set --verify reads
// nothing back: the write stands, and the report says none was read.
TEST(SetSignals, ASignalInTheWriteLeavesNothingToReadBack) {
    std::signal(SIGPIPE, SIG_IGN);
    ScratchFolder scratch;
    HandshakeRun run({"--set", "4179=00010000", "--verify"}, scratch, 1, false, 0);
    ASSERT_TRUE(run.engineWaits()) << run.err();
    run.signal(SIGTERM);
    run.awaitErrorOutput();
    run.release();
    const int status = run.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << run.err();
    const std::vector<std::string> lines = linesOf(run.out());
    ASSERT_EQ(lines.size(), 2u) << run.out();
    EXPECT_TRUE(startsWith(lines[0], "set  engine 0         4179  master-clock factor"))
        << lines[0];
    EXPECT_EQ(lines[1], "verify: 0 read back the same, 0 differing, 0 not answered");
    EXPECT_EQ(engineLog(HandshakeRun::logPath(scratch)).calls.size(), 1u);
    EXPECT_EQ(errLinesOf(run.err()),
              (std::vector<std::string>{
                  "outports-audio: SIGTERM" + stopping,
                  interruptedLine("SIGTERM", "1 (set engine 0 4179 master-clock factor)")}));
}

// The last call that reached the engine is the last one --fail did not
// answer: here the signal comes in the close, after --fail took the last write.
TEST(InterruptedApply, AWriteThatFailAnsweredIsNoCallThatReachedTheEngine) {
    std::signal(SIGPIPE, SIG_IGN);
    ScratchFolder scratch;
    HandshakeRun run({"--fail", "volume:11:set", "-Volume", "-6"}, scratch, 0, false, 0);
    ASSERT_TRUE(run.engineWaits()) << run.err();
    run.signal(SIGTERM);
    run.awaitErrorOutput();
    run.release();
    run.wait();
    const std::vector<std::string> err = errLinesOf(run.err());
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), interruptedLine("SIGTERM", "15 (set engine 0 4193 volume)")) << run.err();
    EXPECT_EQ(engineLog(HandshakeRun::logPath(scratch)).calls.size(), 15u); // of 16
}

// The tool with standard output on a pipe that nobody reads any more, as a
// pipeline whose reader ended first gives it, and every signal at its default.
int runIntoAClosedPipe(const Args &args, const ScratchFolder &scratch) {
    Pipe out;
    Pipe::closeEnd(&out.read);
    ProgramStart start;
    start.words = toolCommandLine(args);
    start.outDescriptor = out.write;
    start.errPath = scratch.path("stderr");
    start.signalsAtDefault = true;
    const pid_t child = startProgram(start);
    Pipe::closeEnd(&out.write);
    return waitStatusOf(child);
}

TEST(OutputSignals, AReaderGoneBeforeTheRunIsAWriteErrorAndTheStateIsSaved) {
    ScratchFolder scratch;
    const std::string state = scratch.path("s.json");
    const int status = runIntoAClosedPipe({"--state", state, "-Volume", "-6"}, scratch);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(scratch.path("stderr")), "outports-audio: write error: Broken pipe\n");
    const json saved = json::parse(readFile(state));
    EXPECT_EQ(saved["perIndex"]["27"]["4193"].size(), 12u) << saved.dump();
}

TEST(OutputSignals, AFileSizeLimitIsAWriteErrorNotSIGXFSZ) {
    // ulimit -f counts blocks of 512 bytes; the JSON trace is several kilobytes.
    const ToolRun run = runWrappedTool({"sh", "-c", "ulimit -f 1 && exec \"$@\"", "sh"},
                                       {"--json", "-Volume", "-6"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.err, "outports-audio: write error: File too large\n");
    EXPECT_EQ(run.out.size(), 512u);
}

} // namespace
