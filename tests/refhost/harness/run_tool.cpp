// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "harness/run_tool.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tool_command.h"

extern char **environ;

namespace {

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<char *> pointersTo(std::vector<std::string> &texts) {
    std::vector<char *> pointers;
    for (std::string &text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t spawn(std::vector<std::string> words, std::vector<std::string> environment,
            const std::string &outPath, const std::string &errPath, int closed = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (closed >= 0) {
        posix_spawn_file_actions_addclose(&actions, closed);
    }
    std::vector<char *> argv = pointersTo(words);
    std::vector<char *> envp = pointersTo(environment);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("outports-audio did not start");
    }
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        throw std::runtime_error("outports-audio did not run to its end");
    }
    // As a shell gives it: 128 and the number of the signal that ended it.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

template <size_t length>
std::vector<std::string> toolWords(const char *const (&command)[length],
                                   const std::vector<std::string> &args) {
    std::vector<std::string> words(std::begin(command), std::end(command));
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

std::vector<std::string> toolWords(const std::vector<std::string> &args) {
    return toolWords(toolCommand, args);
}

// The test's own environment, without the default backend of a developer's
// shell, which would take the place of the built-in engine in every run; a
// test that wants one gives it.
std::vector<std::string> inheritedEnvironment() {
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("OUTPORTS_AUDIO_BACKEND=", 0) != 0) {
            environment.push_back(*entry);
        }
    }
    return environment;
}

ToolRun runWords(const std::vector<std::string> &words, const std::vector<std::string> &environment,
                 const std::string &outputPath) {
    ScratchFolder scratch;
    // The given entries replace the test's own of the same name.
    std::vector<std::string> fullEnvironment = environment;
    for (const std::string &text : inheritedEnvironment()) {
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string &given : environment) {
            replaced = replaced || given.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            fullEnvironment.push_back(text);
        }
    }
    const std::string outPath = outputPath.empty() ? scratch.path("stdout") : outputPath;
    const int exitStatus = waitFor(spawn(words, fullEnvironment, outPath, scratch.path("stderr")));
    return {exitStatus, outputPath.empty() ? readFile(outPath) : "",
            readFile(scratch.path("stderr"))};
}

} // namespace

std::vector<std::string> joined(std::vector<std::string> args,
                                const std::vector<std::string> &more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> ToolRun::outLines() const {
    return linesOf(out);
}
std::vector<std::string> ToolRun::errLines() const {
    return linesOf(err);
}

ToolRun runTool(const std::vector<std::string> &args, const std::vector<std::string> &environment,
                const std::string &outputPath) {
    return runWords(toolWords(args), environment, outputPath);
}

ToolRun runToolWithClosed(const std::vector<std::string> &args, int descriptor) {
    ScratchFolder scratch;
    const std::vector<std::string> environment = inheritedEnvironment();
    const std::string outPath = scratch.path("stdout");
    const std::string errPath = scratch.path("stderr");
    const int exitStatus =
        waitFor(spawn(toolWords(args), environment, outPath, errPath, descriptor));
    return {exitStatus, readFile(outPath), readFile(errPath)};
}

ToolRun runTestSeamsTool(const std::vector<std::string> &args,
                         const std::vector<std::string> &environment) {
    return runWords(toolWords(testSeamsToolCommand, args), environment, "");
}

ToolRun runWrappedTool(const std::vector<std::string> &wrapper,
                       const std::vector<std::string> &args) {
    std::vector<std::string> words = wrapper;
    const std::vector<std::string> tool = toolWords(args);
    words.insert(words.end(), tool.begin(), tool.end());
    return runWords(words, {}, "");
}

bool toolRunsUnderAnEmulator() {
    return toolRunsUnderEmulator;
}

int startTool(const std::vector<std::string> &args, const std::string &outPath,
              const std::string &errPath) {
    const std::vector<std::string> environment = inheritedEnvironment();
    return spawn(toolWords(args), environment, outPath, errPath);
}

int waitForTool(int process) {
    return waitFor(process);
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "outports-audio-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no scratch folder");
    }
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}
