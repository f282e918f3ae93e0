// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The recorder preloaded into the docs' example host (example_host.c), run
// against the simulated engine's backend module, natively or through the
// cross build's emulator: what it records is what the tool's --json trace of
// the same line holds, by the members that a comparison reads, and the host
// sees nothing of it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalog/reference_lines.h"
#include "recorder_paths.h"

extern char **environ;

namespace {

using nlohmann::json;
using Words = std::vector<std::string>;

// The members of a call line that a comparison reads.
const char *const comparedMembers[] = {"type",     "call", "direction", "module",
                                       "property", "size", "payload",   "status"};

struct HostRun {
    int exitStatus;
    std::string out;
    std::string err;
};

std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Words linesOf(const std::string &text) {
    Words lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class Scratch {
  public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "outports-audio-recorder-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no scratch folder");
        }
        folder_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string path(const std::string &name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

std::vector<char *> pointersTo(Words &texts) {
    std::vector<char *> pointers;
    for (std::string &text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The test's environment without anything that would preload or record,
// then EXTRA ("NAME=value").
Words environmentWith(const Words &extra) {
    Words environment;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "LD_PRELOAD" && name != "OUTPORTS_AUDIO_RECORD" && name != "QEMU_SET_ENV") {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

pid_t start(Words words, const Words &extra, const std::string &outPath,
            const std::string &errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Words environment = environmentWith(extra);
    std::vector<char *> argv = pointersTo(words);
    std::vector<char *> envp = pointersTo(environment);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error(words[0] + " did not start");
    }
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        throw std::runtime_error("a program did not run to its end");
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

HostRun run(const Words &words, const Words &extra) {
    const Scratch scratch;
    const std::string out = scratch.path("out"), err = scratch.path("err");
    const int status = waitFor(start(words, extra, out, err));
    return {status, readFile(out), readFile(err)};
}

// PROGRAM through the cross build's emulator, when there is one.
Words command(const std::string &program, const Words &args) {
    Words words(emulatorWords.begin(), emulatorWords.end());
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

Words hostWords(const Words &args) {
    Words words = {"--module", simulatedModule};
    words.insert(words.end(), args.begin(), args.end());
    return command(exampleHost, words);
}

// The preload, as the loader of the host's architecture takes it: through
// the emulator's own variable when there is one, since an LD_PRELOAD of the
// target's architecture in the emulator's environment would reach the
// emulator itself.
Words recording(const std::string &file) {
    const std::string preload = std::string("LD_PRELOAD=") + recorderLibrary;
    return {emulatorWords.empty() ? preload : "QEMU_SET_ENV=" + preload,
            "OUTPORTS_AUDIO_RECORD=" + file};
}

Words preloadOnly() {
    Words words = recording("");
    words.pop_back();
    return words;
}

HostRun runHost(const Words &args, const Words &extra = {}) {
    return run(hostWords(args), extra);
}

json parsedLine(const std::string &line, const std::string &where) {
    try {
        json object = json::parse(line);
        if (!object.is_object()) {
            throw std::runtime_error("not an object");
        }
        return object;
    } catch (const std::exception &error) {
        throw std::runtime_error(where + ": not a whole JSON line (" + error.what() + "): " + line);
    }
}

// A trace as a comparison reads it: the calls' compared members, the
// result's status, and the two members of madeBy that a host can have.
struct Trace {
    std::vector<json> calls;
    json result;
};

json comparedCall(const json &call) {
    json members = json::object();
    for (const char *name : comparedMembers) {
        if (call.contains(name)) {
            members[name] = call[name];
        }
    }
    return members;
}

json comparedResult(const json &result) {
    return {{"status", result.at("status")},
            {"libraryOptions", result.at("madeBy").at("libraryOptions")},
            {"engine", result.at("madeBy").at("engine")}};
}

// The tool's --json trace of ARGS on ENGINE.
Trace toolTrace(const Words &args, int32_t engine = 0) {
    Words words = {"--json", "--engine", std::to_string(engine)};
    words.insert(words.end(), args.begin(), args.end());
    const HostRun tool = run(command(toolProgram, words), {});
    if (tool.exitStatus != 0) {
        throw std::runtime_error("the tool failed: " + tool.err);
    }
    Trace trace;
    for (const std::string &line : linesOf(tool.out)) {
        const json object = parsedLine(line, "the tool's trace");
        if (object.at("type") == "call" && !object.value("verify", false)) {
            trace.calls.push_back(comparedCall(object));
        } else if (object.at("type") == "result") {
            trace.result = comparedResult(object);
        }
    }
    return trace;
}

// A recording's Applies, by the name their lines carry, in the order of
// their result lines, each checked for whole lines and complete calls.
struct Recording {
    std::vector<std::string> order;
    std::map<std::string, Trace> applies;
    std::map<std::string, json> resultLines;
    std::vector<json> lines;
};

Recording readRecording(const std::string &path) {
    const std::string text = readFile(path);
    if (!text.empty() && text.back() != '\n') {
        throw std::runtime_error(path + ": the last line is not whole");
    }
    Recording recording;
    std::map<std::string, bool> closed;
    for (const std::string &line : linesOf(text)) {
        const json object = parsedLine(line, path);
        recording.lines.push_back(object);
        const std::string apply = object.at("apply").get<std::string>();
        if (closed[apply]) {
            throw std::runtime_error(path + ": a line of Apply " + apply + " after its result");
        }
        Trace &trace = recording.applies[apply];
        if (object.at("type") == "call") {
            if (object.at("call") != trace.calls.size() + 1) {
                throw std::runtime_error(path + ": Apply " + apply + " lost a call: " + line);
            }
            if (!object.at("microseconds").is_number_unsigned()) {
                throw std::runtime_error(path + ": a call without its time: " + line);
            }
            trace.calls.push_back(comparedCall(object));
        } else if (object.at("type") == "result") {
            if (object.at("calls") != trace.calls.size()) {
                throw std::runtime_error(path + ": Apply " + apply + " lacks calls");
            }
            trace.result = comparedResult(object);
            recording.resultLines[apply] = object;
            recording.order.push_back(apply);
            closed[apply] = true;
        } else {
            throw std::runtime_error(path + ": a line of no known type: " + line);
        }
    }
    for (const auto &[apply, isClosed] : closed) {
        if (!isClosed) {
            throw std::runtime_error(path + ": Apply " + apply + " has no result line");
        }
    }
    return recording;
}

// The compared members that differ, call by call: "N member".
Words differences(const Trace &expected, const Trace &actual) {
    Words found;
    const size_t count = std::max(expected.calls.size(), actual.calls.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= expected.calls.size() || i >= actual.calls.size()) {
            found.push_back(std::to_string(i + 1) + " call");
            continue;
        }
        for (const char *name : comparedMembers) {
            if (expected.calls[i].value(name, json()) != actual.calls[i].value(name, json())) {
                found.push_back(std::to_string(i + 1) + " " + name);
            }
        }
    }
    return found;
}

Words joined(Words words, const Words &more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

const Words &exampleLine() {
    return refhost::referenceLine("example").args;
}

TEST(Recorder, RecordsEachReferenceLineAsTheToolTracesIt) {
    for (const refhost::ReferenceLine &line : refhost::referenceLines()) {
        SCOPED_TRACE(line.name);
        const Scratch scratch;
        const std::string file = scratch.path("r.jsonl");
        const Words args = joined({"--engine", std::to_string(line.engine)}, line.args);
        const HostRun recorded = runHost(args, recording(file));
        const HostRun plain = runHost(args);
        EXPECT_EQ(plain.exitStatus, 0) << plain.err;
        EXPECT_EQ(recorded.exitStatus, plain.exitStatus);
        EXPECT_EQ(recorded.out, plain.out) << "the host saw something else under the recorder";
        EXPECT_EQ(recorded.err, "");

        const Recording recording = readRecording(file);
        ASSERT_EQ(recording.order.size(), 1u);
        const Trace &apply = recording.applies.at(recording.order[0]);
        const Trace tool = toolTrace(line.args, line.engine);
        EXPECT_EQ(differences(tool, apply), Words{});
        EXPECT_EQ(apply.calls, tool.calls);
        EXPECT_EQ(apply.result, tool.result);
    }
}

TEST(Recorder, NamesTheProgramTheProcessAndTheTime) {
    const Scratch scratch;
    const HostRun recorded = runHost(exampleLine(), recording(scratch.path("r-%p.jsonl")));
    ASSERT_EQ(recorded.exitStatus, 0) << recorded.err;
    std::string file;
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path(""))) {
        file = entry.path().string();
    }
    std::smatch number;
    ASSERT_TRUE(std::regex_search(file, number, std::regex("r-([0-9]+)\\.jsonl$"))) << file;
    const Recording recording = readRecording(file);
    ASSERT_EQ(recording.order.size(), 1u);
    const std::string &apply = recording.order[0];
    const json &result = recording.resultLines.at(apply);
    const json &by = result.at("recordedBy");
    EXPECT_EQ(std::to_string(by.at("pid").get<uint64_t>()), number[1].str());
    EXPECT_EQ(apply, number[1].str() + "-1");
    EXPECT_EQ(by.at("program"), std::filesystem::path(exampleHost).filename().string());
    EXPECT_TRUE(std::regex_match(by.at("time").get<std::string>(),
                                 std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]"
                                            ":[0-6][0-9]\\.[0-9]{6}Z")))
        << by.dump();
    EXPECT_TRUE(result.at("microseconds").is_number_unsigned());
    EXPECT_FALSE(result.at("madeBy").contains("truncated"));
}

TEST(Recorder, OneChangedOptionShowsAsExactlyThatChange) {
    // The README's line with 44100 Hz in place of 48000 Hz.
    Words changed = exampleLine();
    const auto value = std::find(changed.begin(), changed.end(), "48000");
    ASSERT_NE(value, changed.end());
    *value = "44100";
    const Scratch scratch;
    const std::string file = scratch.path("r.jsonl");
    ASSERT_EQ(runHost(changed, recording(file)).exitStatus, 0);
    const Recording recording = readRecording(file);
    ASSERT_EQ(recording.order.size(), 1u);
    const Trace &apply = recording.applies.at(recording.order[0]);
    const Trace golden = toolTrace(exampleLine());

    // One call differs, in its payload: the clock set-up's sample frequency.
    const Words found = differences(golden, apply);
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    const size_t call = std::stoul(found[0]);
    EXPECT_EQ(found[0], std::to_string(call) + " payload");
    EXPECT_EQ(apply.calls[call - 1].at("property"), 4178);
    // And it is the difference the tool itself shows between the two lines.
    EXPECT_EQ(differences(golden, toolTrace(changed)), found);
    EXPECT_EQ(apply.result.at("libraryOptions"), json(changed));
    EXPECT_EQ(apply.result.at("status"), golden.result.at("status"));
}

TEST(Recorder, TwoThreadsEachApplyingToTheirOwnEngineGiveWholeLinesAndWholeApplies) {
    const Scratch scratch;
    const std::string file = scratch.path("r.jsonl");
    const Words &line = refhost::referenceLine("every-option").args;
    const int rounds = 20;
    const HostRun host =
        runHost(joined({"--threads", "--rounds", std::to_string(rounds)}, line), recording(file));
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    EXPECT_EQ(host.out, "thread 0: configureAudio: 6\nthread 1: configureAudio: 6\n");
    EXPECT_EQ(host.err, "");

    const Recording recording = readRecording(file);
    ASSERT_EQ(recording.order.size(), 2u * rounds);
    const Trace onEngine[2] = {toolTrace(line, 0), toolTrace(line, 1)};
    size_t perEngine[2] = {0, 0};
    for (const std::string &name : recording.order) {
        SCOPED_TRACE(name);
        const Trace &apply = recording.applies.at(name);
        const int engine = apply.result.at("engine").get<int>();
        ASSERT_TRUE(engine == 0 || engine == 1);
        ++perEngine[engine];
        EXPECT_EQ(differences(onEngine[engine], apply), Words{});
        EXPECT_EQ(apply.result, onEngine[engine].result);
    }
    EXPECT_EQ(perEngine[0], static_cast<size_t>(rounds));
    EXPECT_EQ(perEngine[1], static_cast<size_t>(rounds));
}

TEST(Recorder, TwoProcessesAppendWholeLinesToOneFile) {
    const Scratch scratch;
    const std::string file = scratch.path("r.jsonl");
    const Words &line = refhost::referenceLine("every-option").args;
    const Words args = joined({"--quiet", "--rounds", "10"}, line);
    const pid_t first =
        start(hostWords(args), recording(file), scratch.path("out1"), scratch.path("err1"));
    const pid_t second =
        start(hostWords(args), recording(file), scratch.path("out2"), scratch.path("err2"));
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);
    const Recording recording = readRecording(file);
    ASSERT_EQ(recording.order.size(), 20u);
    const Trace tool = toolTrace(line);
    std::map<uint64_t, int> perProcess;
    for (const std::string &name : recording.order) {
        SCOPED_TRACE(name);
        EXPECT_EQ(differences(tool, recording.applies.at(name)), Words{});
        ++perProcess[recording.resultLines.at(name).at("recordedBy").at("pid").get<uint64_t>()];
    }
    EXPECT_EQ(perProcess.size(), 2u);
}

TEST(Recorder, MarksARecordWhoseArgumentsOverflowItsSlotTruncated) {
    Words line;
    for (int i = 0; i < 300; ++i) {
        line.push_back("-sf");
        line.push_back("48000");
    }
    const Scratch scratch;
    const std::string file = scratch.path("r.jsonl");
    const HostRun recorded = runHost(line, recording(file));
    const HostRun plain = runHost(line);
    EXPECT_EQ(recorded.exitStatus, plain.exitStatus);
    EXPECT_EQ(recorded.out, plain.out);
    EXPECT_EQ(recorded.err, "");

    const Recording recording = readRecording(file);
    ASSERT_EQ(recording.order.size(), 1u);
    const json &madeBy = recording.resultLines.at(recording.order[0]).at("madeBy");
    EXPECT_EQ(madeBy.value("truncated", false), true);
    // Whole options only, the first ones, in order.
    const Words kept = madeBy.at("libraryOptions").get<Words>();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), line.size());
    EXPECT_EQ(kept.size() % 2, 0u);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), line.begin()));
    // The calls are all there.
    EXPECT_EQ(differences(toolTrace(line), recording.applies.at(recording.order[0])), Words{});
}

// The recorder's own failure: one line on standard error, and the host runs
// as it runs without the recorder.
void expectOneReportAndTheHostUnchanged(const Words &environment, const std::string &about) {
    const Words args = joined({"--rounds", "3"}, exampleLine());
    const HostRun recorded = runHost(args, environment);
    const HostRun plain = runHost(args);
    EXPECT_EQ(recorded.exitStatus, plain.exitStatus);
    EXPECT_EQ(recorded.out, plain.out);
    const Words lines = linesOf(recorded.err);
    ASSERT_EQ(lines.size(), 1u) << recorded.err;
    EXPECT_EQ(lines[0].rfind("liboutports_audio_recorder.so: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(about), std::string::npos) << lines[0];
}

TEST(Recorder, AFileThatCannotBeOpenedIsReportedOnceAndTheHostRunsOn) {
    const Scratch scratch;
    const std::string file = scratch.path("no-such-folder/r.jsonl");
    expectOneReportAndTheHostUnchanged(recording(file), "cannot open \"" + file + "\"");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The file's name comes from the environment: a control in it, or a C1
// control in UTF-8, reaches the terminal escaped.
TEST(Recorder, AFileNameIsReportedEscaped) {
    const Scratch scratch;
    const std::string file = scratch.path("no-such-folder/\x1b[31m\xc2\x9b.jsonl");
    expectOneReportAndTheHostUnchanged(recording(file), "/\\x1b[31m\\xc2\\x9b.jsonl\"");
}

TEST(Recorder, AFullDiskIsReportedOnceAndTheHostRunsOn) {
    expectOneReportAndTheHostUnchanged(recording("/dev/full"), "cannot write to \"/dev/full\"");
}

TEST(Recorder, NoFileNamedIsReportedOnceAndTheHostRunsOn) {
    expectOneReportAndTheHostUnchanged(preloadOnly(), "OUTPORTS_AUDIO_RECORD names no file");
}

} // namespace
