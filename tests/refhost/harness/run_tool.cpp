// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "harness/run_tool.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/output_lines.h"
#include "tool_command.h"

// Starts programs with posix_spawnp, waits for them and reads back what they wrote. The runs that
// wait send their output to files in a ScratchFolder and read them only after the child has ended,
// so nothing has to drain a pipe meanwhile. The functions that only start a program return its
// process id, which the caller must wait for once. Command lines are the tool's words followed by
// the arguments, and environments come from this process's own, filtered and overridden by name.
extern char **environ;

namespace {

// The pointers lead into the strings' own buffers, so texts must stay alive and unchanged while
// they are used. The closing null marks the end of the list, as argv and envp need it.
std::vector<char *> pointersTo(std::vector<std::string> &texts) {
    std::vector<char *> pointers;
    for (std::string &text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Every signal but keepIgnored at its default, none blocked.
void startSignalsAtDefault(posix_spawnattr_t *attributes, int keepIgnored) {
    sigset_t all;
    sigfillset(&all);
    // No signal has number 0, so 0 means no exception. A signal left out of the set is not made
    // ignored here: it stays ignored in the child only if this process ignores it.
    if (keepIgnored != 0) {
        sigdelset(&all, keepIgnored);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(attributes, &all);
    posix_spawnattr_setsigmask(attributes, &none);
    // Without these flags the two sets are stored but not applied.
    posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// Takes start.environment as the whole environment, so callers merge in the inherited entries
// first. start.words must hold at least the program's name.
pid_t spawn(const ProgramStart &start, int closed = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.outDescriptor >= 0) {
        posix_spawn_file_actions_adddup2(&actions, start.outDescriptor, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, start.outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, start.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added. If descriptor 1 or 2 were closed before the
    // openings above, they would fill it again; closed last, it stays closed and its file exists
    // but is empty.
    if (closed >= 0) {
        posix_spawn_file_actions_addclose(&actions, closed);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (start.signalsAtDefault) {
        startSignalsAtDefault(&attributes, start.keepIgnored);
    }
    // argv and envp want writable characters and start is const, so the pointers are taken from
    // copies that live until the spawn returns.
    std::vector<std::string> words = start.words;
    std::vector<std::string> environment = start.environment;
    std::vector<char *> argv = pointersTo(words);
    std::vector<char *> envp = pointersTo(environment);
    pid_t child = 0;
    // A name without a slash is looked up in PATH. Failure comes back as the return value, not
    // through errno.
    const int spawned =
        posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        throw std::runtime_error(start.words[0] + " did not start");
    }
    return child;
}

int waitStatus(pid_t child) {
    int status = 0;
    pid_t waited = 0;
    // A signal handled by the test may interrupt the wait, which is then taken up again. Another
    // failure, such as a child already waited for, leaves the loop and throws below.
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != child) {
        throw std::runtime_error("outports-audio did not run to its end");
    }
    return status;
}

// A run ended by SIGKILL, signal 9, gives 137, and so does a program that exits with 137 itself;
// waitStatusOf tells the two apart.
int waitFor(pid_t child) {
    const int status = waitStatus(child);
    // As a shell gives it: 128 and the number of the signal that ended it.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Taking the command as an array reference keeps its length, so a command of several words is
// copied whole.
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
        // rfind from position 0 tests for a prefix only. The "=" in it keeps variables whose names
        // merely begin the same way.
        if (std::string(*entry).rfind("OUTPORTS_AUDIO_BACKEND=", 0) != 0) {
            environment.push_back(*entry);
        }
    }
    return environment;
}

// The given entries, and the test's own of other names.
std::vector<std::string> environmentWith(const std::vector<std::string> &environment) {
    std::vector<std::string> fullEnvironment = environment;
    for (const std::string &text : inheritedEnvironment()) {
        // The name keeps its "=": "PATH=/bin" gives "PATH=", which a given "PATH=/opt" replaces
        // and a given "PATHS=x" does not.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string &given : environment) {
            replaced = replaced || given.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            fullEnvironment.push_back(text);
        }
    }
    return fullEnvironment;
}

ToolRun runWords(const std::vector<std::string> &words, const std::vector<std::string> &environment,
                 const std::string &outputPath) {
    ScratchFolder scratch;
    const std::string outPath = outputPath.empty() ? scratch.path("stdout") : outputPath;
    const int exitStatus =
        waitFor(spawn({words, environmentWith(environment), outPath, -1, scratch.path("stderr")}));
    // Both files are read before scratch is destroyed and removes them. With an outputPath,
    // standard output stays in the caller's file.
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

// The closed descriptor's text comes back empty, since its file was still created.
ToolRun runToolWithClosed(const std::vector<std::string> &args, int descriptor) {
    ScratchFolder scratch;
    const std::vector<std::string> environment = inheritedEnvironment();
    const std::string outPath = scratch.path("stdout");
    const std::string errPath = scratch.path("stderr");
    const int exitStatus =
        waitFor(spawn({toolWords(args), environment, outPath, -1, errPath}, descriptor));
    return {exitStatus, readFile(outPath), readFile(errPath)};
}

ToolRun runTestSeamsTool(const std::vector<std::string> &args,
                         const std::vector<std::string> &environment) {
    return runWords(toolWords(testSeamsToolCommand, args), environment, "");
}

// The wrapper is the process started and waited for, so exitStatus is the wrapper's own.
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

// The files belong to the caller and must be in a folder that outlasts the run.
int startTool(const std::vector<std::string> &args, const std::string &outPath,
              const std::string &errPath) {
    return spawn({toolWords(args), inheritedEnvironment(), outPath, -1, errPath});
}

int waitForTool(int process) {
    return waitFor(process);
}

int startProgram(const ProgramStart &start) {
    ProgramStart full = start;
    // Done on a copy, as spawn adds no inherited entries of its own.
    full.environment = environmentWith(start.environment);
    return spawn(full);
}

std::vector<std::string> toolCommandLine(const std::vector<std::string> &args) {
    return toolWords(args);
}

std::vector<std::string> testSeamsCommandLine(const std::vector<std::string> &args) {
    return toolWords(testSeamsToolCommand, args);
}

int waitStatusOf(int process) {
    return waitStatus(process);
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "outports-audio-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so folder_ can only be set
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no scratch folder");
    }
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing, which in a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    // Names come in no particular order, and subfolders are listed but not entered.
    for (const auto &entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A file that cannot be opened reads as empty text, just like an empty one.
std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
    // Replaces earlier contents. The temporary stream is closed at the end of the statement, so a
    // program started next finds the text in the file.
    std::ofstream(path, std::ios::binary) << text;
}
