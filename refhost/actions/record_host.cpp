// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "actions/record_host.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "common/error_message.h"
#include "common/exit_status.h"
#include "common/program_name.h"
#include "common/refusal.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// The loader splits LD_PRELOAD at spaces and colons: a recorder whose path
// holds one would be looked for in pieces.
constexpr const char *preloadSeparators = " :";

void checkRecorder(const std::string &path) {
    if (path.find_first_of(preloadSeparators) != std::string::npos) {
        throw Refusal("--record: the recorder " + quoted(path) +
                      " cannot be preloaded: its path holds a space or a colon");
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw Refusal("--record: the recorder " + quoted(path) + " is missing",
                      {"it is installed with the tool, as liboutports_audio_recorder.so"});
    }
}

// The recorder first, so that its functions are the ones the host binds,
// then whatever the caller preloaded already.
std::string preloadWith(const std::string &recorder) {
    const char *existing = std::getenv("LD_PRELOAD");
    return existing == nullptr || *existing == '\0' ? recorder : recorder + " " + existing;
}

// The recording as an absolute path: the recorder opens it at the host's
// first Apply, and a host that changed its folder by then (a daemon goes to
// "/") would write it elsewhere than where the caller looks.
std::string fromHere(const std::string &path) {
    if (path.front() == '/') {
        return path;
    }
    std::vector<char> folder(PATH_MAX);
    return getcwd(folder.data(), folder.size()) == nullptr
               ? path
               : std::string(folder.data()) + "/" + path;
}

} // namespace

int runUnderRecorder(const std::string &recordPath,
                     const std::optional<std::vector<std::string>> &command, void (*beforeExec)()) {
    const std::string usage =
        "usage: " + std::string(programName) + " --record FILE -- COMMAND [ARG...]";
    if (!command) {
        throw Refusal("--record: no \"--\" before the command", {usage});
    }
    if (command->empty()) {
        throw Refusal("--record: no command after \"--\"", {usage});
    }
    const std::string recorder = recorderLibraryPath();
    checkRecorder(recorder);
    if (setenv("OUTPORTS_AUDIO_RECORD", fromHere(recordPath).c_str(), 1) != 0 ||
        setenv("LD_PRELOAD", preloadWith(recorder).c_str(), 1) != 0) {
        throw std::runtime_error(std::string("--record: cannot set the environment: ") +
                                 std::strerror(errno));
    }
    std::vector<std::string> words = *command;
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    beforeExec();
    execvp(argv[0], argv.data());
    const int error = errno;
    printError("cannot run " + quoted(words[0]) + ": " + std::strerror(error));
    return error == ENOENT ? exitCommandNotFound : exitCannotRun;
}

} // namespace refhost
