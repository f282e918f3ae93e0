// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Runs the built outports-audio as a user would and collects what it printed.
#ifndef OUTPORTS_AUDIO_TESTS_REFHOST_RUN_TOOL_H
#define OUTPORTS_AUDIO_TESTS_REFHOST_RUN_TOOL_H

#include <string>
#include <vector>

struct ToolRun {
    int exitStatus; // 128 and the signal's number for a run that a signal ended
    std::string out;
    std::string err;
    std::vector<std::string> outLines() const;
    std::vector<std::string> errLines() const;
};

// A command line followed by more of its words.
std::vector<std::string> joined(std::vector<std::string> args,
                                const std::vector<std::string> &more);

// environment: extra "NAME=value" entries on top of the test's own.
// outputPath: where standard output goes instead of ToolRun::out (left empty).
// A run ended by a signal has 128 plus its number as exitStatus, as a shell
// shows it.
ToolRun runTool(const std::vector<std::string> &args,
                const std::vector<std::string> &environment = {},
                const std::string &outputPath = "");

// The tool built with the test seams (harness/test_seams.cpp), whose saves do
// what OUTPORTS_AUDIO_TEST_SAVE in environment says.
ToolRun runTestSeamsTool(const std::vector<std::string> &args,
                         const std::vector<std::string> &environment);

// The tool started by another program, such as setpriv or strace: wrapper's
// words come first, then the tool's command line.
ToolRun runWrappedTool(const std::vector<std::string> &wrapper,
                       const std::vector<std::string> &args);

// True in a cross build, where the tool runs under an emulator: a test that
// watches its system calls or runs it as another user has nothing to watch
// or cannot reach the build there.
bool toolRunsUnderAnEmulator();

// The tool started with one of descriptors 0 to 2 closed (what the other two
// received is in out and err).
ToolRun runToolWithClosed(const std::vector<std::string> &args, int descriptor);

// Starts the tool without waiting, standard output and error into the given
// files; waitForTool gives its exit status.
int startTool(const std::vector<std::string> &args, const std::string &outPath,
              const std::string &errPath);
int waitForTool(int process);

// A program started as a shell starts a command, for the tests that talk to
// the run while it goes (a handshake backend, a pipe of their own): words in
// full (toolCommandLine gives the tool's), environment entries on top of the
// test's own, standard output into outPath or onto the test's descriptor
// outDescriptor when that is not -1, standard error into errPath; with
// signalsAtDefault, every signal but keepIgnored starts at its default
// disposition and none is blocked, whatever the test process has.
struct ProgramStart {
    std::vector<std::string> words;
    std::vector<std::string> environment;
    std::string outPath;
    int outDescriptor = -1;
    std::string errPath;
    bool signalsAtDefault = false;
    int keepIgnored = 0;
};
int startProgram(const ProgramStart &start);

// The words that run the tool, or its test build, with args.
std::vector<std::string> toolCommandLine(const std::vector<std::string> &args);
std::vector<std::string> testSeamsCommandLine(const std::vector<std::string> &args);

// The wait status of a started program (WIFEXITED, WTERMSIG...), waited for
// through any signal the test receives meanwhile.
int waitStatusOf(int process);

// A fresh folder for the files of one test, removed by its destructor.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string &name) const { return folder_ + "/" + name; }
    std::vector<std::string> entries() const;

  private:
    std::string folder_;
};

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &text);

#endif
