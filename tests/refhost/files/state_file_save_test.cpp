// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio --state FILE run as a user runs it: what is refused before
// anything is applied, what a save keeps of the file, links and other users'
// files, concurrent runs, and saves that fail or are killed after Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// The karaoke-mode property: written by "-KaraokeMode", read back from the file.
const char *const karaokeMode = "4212";

json storedEngine(const std::string &path) {
    return json::parse(readFile(path))["modules"]["27"];
}

mode_t modeOf(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// A state file written by the tool itself, holding the karaoke mode "mix" (3).
std::string savedState(const std::string &path) {
    const ToolRun run = runTool({"--state", path, "-KaraokeMode", "mix"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return readFile(path);
}

struct StateCase {
    const char *what;
    // Prepares the folder and gives the path to pass to --state.
    std::function<std::string(const ScratchFolder &)> prepare;
    int exitStatus;
    std::string errorPart; // a part of the one line on stderr, when refused
    // Checks the files afterwards.
    std::function<void(const ScratchFolder &)> check;
};

// The root user writes through permission bits, so a folder that no one may
// write is no obstacle there; /proc takes no new file from anyone.
std::string folderTakingNoFile(const ScratchFolder &folder) {
    if (geteuid() == 0) {
        return "/proc/outports-audio-state.json";
    }
    mkdir(folder.path("locked").c_str(), 0555);
    return folder.path("locked/engine.json");
}

const std::vector<StateCase> stateCases = {
    {"a symbolic link: the file it leads to is replaced, the link stays",
     [](const ScratchFolder &folder) {
         mkdir(folder.path("real").c_str(), 0755);
         savedState(folder.path("real/engine.json"));
         EXPECT_EQ(symlink("real/engine.json", folder.path("link.json").c_str()), 0);
         return folder.path("link.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("link.json"))));
         const json engine = storedEngine(folder.path("real/engine.json"));
         EXPECT_EQ(engine[karaokeMode], "03000000");
         EXPECT_EQ(engine["1102"], "01"); // the centre boost this run wrote
     }},
    {"a dangling symbolic link: the file is made where it points",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(symlink("new.json", folder.path("link.json").c_str()), 0);
         return folder.path("link.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("link.json"))));
         EXPECT_EQ(storedEngine(folder.path("new.json"))["1102"], "01");
     }},
    {"a path through two links, one to a folder and one to the file, is followed",
     [](const ScratchFolder &folder) {
         mkdir(folder.path("real").c_str(), 0755);
         savedState(folder.path("real/engine.json"));
         EXPECT_EQ(symlink("real", folder.path("folder-link").c_str()), 0);
         EXPECT_EQ(symlink("engine.json", folder.path("real/file-link.json").c_str()), 0);
         return folder.path("folder-link/file-link.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("folder-link"))));
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("real/file-link.json"))));
         const json engine = storedEngine(folder.path("real/engine.json"));
         EXPECT_EQ(engine[karaokeMode], "03000000");
         EXPECT_EQ(engine["1102"], "01");
     }},
    {"a chain of 40 links, as many as the kernel follows, is followed",
     [](const ScratchFolder &folder) {
         savedState(folder.path("engine.json"));
         for (int i = 0; i < 40; ++i) {
             const std::string next = i < 39 ? "link" + std::to_string(i + 1) : "engine.json";
             EXPECT_EQ(symlink(next.c_str(), folder.path("link" + std::to_string(i)).c_str()), 0);
         }
         return folder.path("link0");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("link0"))));
         EXPECT_EQ(storedEngine(folder.path("engine.json"))["1102"], "01");
     }},
    // A link's text is read whole, however long: not cut at a buffer's size.
    {"a symbolic link whose text is longer than 256 bytes is followed to its end",
     [](const ScratchFolder &folder) {
         mkdir(folder.path("real").c_str(), 0755);
         savedState(folder.path("real/engine.json"));
         std::string text;
         for (int i = 0; i < 121; ++i) {
             text += "./";
         }
         text += "real/engine.json"; // 258 bytes
         EXPECT_EQ(symlink(text.c_str(), folder.path("link.json").c_str()), 0);
         return folder.path("link.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(storedEngine(folder.path("real/engine.json"))["1102"], "01");
         EXPECT_NE(access(folder.path("real/engine.js").c_str(), F_OK), 0);
     }},
    // Saving would give this name a new file and leave the old state under
    // the other; showing it is harmless.
    {"a file with a second hard link is refused for saving, and can still be shown",
     [](const ScratchFolder &folder) {
         savedState(folder.path("engine.json"));
         EXPECT_EQ(link(folder.path("engine.json").c_str(), folder.path("other.json").c_str()), 0);
         return folder.path("engine.json");
     },
     2,
     "\": has 2 hard links: saving would replace this name only, and the other names would "
     "silently keep the old content",
     [](const ScratchFolder &folder) {
         EXPECT_FALSE(storedEngine(folder.path("engine.json")).contains("1102"));
         const ToolRun shown = runTool({"--show-state", folder.path("engine.json")});
         EXPECT_EQ(shown.exitStatus, 0) << shown.err;
         EXPECT_NE(shown.out.find(" 4212 "), std::string::npos) << shown.out;
     }},
    {"mode 0640 is kept",
     [](const ScratchFolder &folder) {
         savedState(folder.path("engine.json"));
         chmod(folder.path("engine.json").c_str(), 0640);
         return folder.path("engine.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(modeOf(folder.path("engine.json")) & 07777, 0640u);
         EXPECT_EQ(storedEngine(folder.path("engine.json"))["1102"], "01");
     }},
    // No write bit at all is refused even for root, whom the bits do not stop.
    {"a read-only file is refused and left as it was",
     [](const ScratchFolder &folder) {
         writeFile(folder.path("engine.json"), "{\"modules\": {}}");
         chmod(folder.path("engine.json").c_str(), 0444);
         return folder.path("engine.json");
     },
     2, "\": cannot be written (read-only, or not this user's to write)",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(readFile(folder.path("engine.json")), "{\"modules\": {}}");
         EXPECT_EQ(modeOf(folder.path("engine.json")) & 07777, 0444u);
         EXPECT_EQ(folder.entries(), std::vector<std::string>{"engine.json"}); // no lock file
     }},
    // A link planted as the lock file in a shared folder is not followed.
    {"a symbolic link as the lock file is refused, and not followed",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(symlink("elsewhere", folder.path("engine.json.lock").c_str()), 0);
         return folder.path("engine.json");
     },
     2, ".lock\" is a symbolic link",
     [](const ScratchFolder &folder) {
         EXPECT_NE(access(folder.path("elsewhere").c_str(), F_OK), 0);
         EXPECT_NE(access(folder.path("engine.json").c_str(), F_OK), 0);
     }},
    {"a lock path that is no regular file is refused",
     [](const ScratchFolder &folder) {
         mkfifo(folder.path("engine.json.lock").c_str(), 0644);
         return folder.path("engine.json");
     },
     2, ".lock\" is not a regular file", nullptr},
    // The reason differs: a folder without write bits, or /proc for root.
    {"a folder that cannot take a new file is refused", folderTakingNoFile, 2,
     "\" cannot take a new file: ", nullptr},
    {"a missing folder is refused",
     [](const ScratchFolder &folder) { return folder.path("nodir/engine.json"); }, 2,
     "/nodir\" cannot take a new file: No such file or directory", nullptr},
    // Its temporary's name, made from the start of it, must fit as well.
    {"the longest name that takes its lock file beside it is saved",
     [](const ScratchFolder &folder) {
         return folder.path(std::string(255 - std::string(".lock").size(), 'e'));
     },
     0, "",
     [](const ScratchFolder &folder) {
         const std::string name(250, 'e');
         EXPECT_EQ(storedEngine(folder.path(name))["1102"], "01");
         std::vector<std::string> entries = folder.entries();
         std::sort(entries.begin(), entries.end());
         EXPECT_EQ(entries, (std::vector<std::string>{name, name + ".lock"})); // no temporary
     }},
    {"a file far larger than any state is refused unread",
     [](const ScratchFolder &folder) {
         writeFile(folder.path("engine.json"), "");
         EXPECT_EQ(truncate(folder.path("engine.json").c_str(), 2 << 20), 0);
         return folder.path("engine.json");
     },
     2, "\": 2097152 bytes, more than any file this tool reads (1048576)",
     [](const ScratchFolder &folder) {
         struct stat status {};
         stat(folder.path("engine.json").c_str(), &status);
         EXPECT_EQ(status.st_size, 2 << 20);
     }},
};

TEST(StateFile, KeepsWhatItReplacesAndRefusesBeforeAnythingIsApplied) {
    for (const StateCase &row : stateCases) {
        SCOPED_TRACE(row.what);
        ScratchFolder folder;
        const std::string path = row.prepare(folder);
        const ToolRun run = runTool({"--state", path, "-CenterUp", "1"});
        EXPECT_EQ(run.exitStatus, row.exitStatus) << run.err;
        if (row.exitStatus != 0) {
            EXPECT_EQ(run.out, ""); // no trace: nothing reached the engine
            ASSERT_EQ(run.errLines().size(), 1u) << run.err;
            const std::string line = run.errLines()[0];
            EXPECT_EQ(line.rfind("outports-audio: state file \"" + path + "\": ", 0), 0u) << line;
            EXPECT_NE(line.find(row.errorPart), std::string::npos) << line;
        }
        if (row.check) {
            row.check(folder);
        }
        chmod(folder.path("locked").c_str(), 0755); // so that the folder can be removed
    }
}

// A lock file made by a user whose umask kept it from others.
TEST(StateFile, ALockFileThisUserCannotOpenIsNamedWithTheReason) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the root user opens any file";
    }
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    writeFile(path + ".lock", "");
    ASSERT_EQ(chmod((path + ".lock").c_str(), 0), 0);
    const ToolRun run = runTool({"--state", path, "-CenterUp", "1"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errLines(), std::vector<std::string>{"outports-audio: state file \"" + path +
                                                       "\": cannot open the lock file \"" + path +
                                                       ".lock\": Permission denied"});
}

TEST(StateFile, KeepsAnOwnerAndGroupThatRootMaySet) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    savedState(path);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    const ToolRun run = runTool({"--state", path, "-CenterUp", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
    EXPECT_EQ(storedEngine(path)["1102"], "01");
}

// Runs started together on one file take turns: each finds what the others
// saved before it, so every one of their properties ends up in the file.
TEST(StateFile, ConcurrentRunsLoseNoUpdate) {
    const std::vector<std::pair<Args, std::string>> runs = {
        {{"-KaraokeMode", "mix"}, "4212"},
        {{"-CenterUp", "1"}, "1102"},
        {{"-SPDIF16BitDownsample", "1"}, "1100"},
        {{"-I2StoSPDIF", "2"}, "1103"},
        {{"-SerialOut", "0"}, "4198"},
        {{"-AltOutI2S", "1"}, "4188"},
        {{"-AltInSPDIF", "1"}, "4191"},
        {{"-BypassSPDIF", "1"}, "4183"}};
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    std::vector<int> processes;
    for (size_t i = 0; i < runs.size(); ++i) {
        Args args = {"--state", path};
        args.insert(args.end(), runs[i].first.begin(), runs[i].first.end());
        processes.push_back(startTool(args, folder.path("out" + std::to_string(i)),
                                      folder.path("err" + std::to_string(i))));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(waitForTool(processes[i]), 0) << readFile(folder.path("err" + std::to_string(i)));
    }
    const json engine = storedEngine(path);
    for (const auto &[args, property] : runs) {
        EXPECT_TRUE(engine.contains(property)) << args[0];
    }
}

// The disk filling up between Apply and the save: the engine is configured,
// the file is not, and the run says so apart from an Apply failure.
TEST(StateFile, ASaveThatFailsAfterApplyIsReportedWithItsOwnStatus) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    const std::vector<std::string> fullDisk = {"OUTPORTS_AUDIO_TEST_SAVE=full"};
    const std::string notSaved = "state file \"" + path + "\": not saved: No space left on device";

    const ToolRun text = runTestSeamsTool({"--state", path, "-CenterUp", "1"}, fullDisk);
    EXPECT_EQ(text.exitStatus, 3);
    EXPECT_NE(text.out.find(" 1102 "), std::string::npos); // Apply did write the engine
    EXPECT_EQ(text.errLines(), std::vector<std::string>{"outports-audio: " + notSaved});

    const ToolRun lines = runTestSeamsTool({"--json", "--state", path, "-CenterUp", "1"}, fullDisk);
    EXPECT_EQ(lines.exitStatus, 3);
    const json result = json::parse(lines.outLines().back());
    EXPECT_EQ(result["statusName"], "StatusOk");
    EXPECT_EQ(result["saved"], false);
    EXPECT_EQ(result["message"], notSaved);

    // A failed Apply is saved too; failing that as well, the save's status wins.
    const ToolRun both =
        runTestSeamsTool({"--json", "--state", path, "--fail", "1102", "-CenterUp", "1"}, fullDisk);
    EXPECT_EQ(both.exitStatus, 3);
    EXPECT_EQ(json::parse(both.outLines().back())["message"],
              "apply failed: property 1102 (centre boost) answered status 9, injected by --fail; " +
                  notSaved);

    EXPECT_EQ(readFile(path), before);
    std::vector<std::string> entries = folder.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"engine.json", "engine.json.lock"}));

    const ToolRun saved = runTool({"--json", "--state", path, "-CenterUp", "1"});
    EXPECT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(json::parse(saved.outLines().back())["saved"], true);
}

// The umask is the process's, which the tool inherits.
class Umask {
  public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }

  private:
    mode_t saved_;
};

struct ModeCase {
    const char *what;
    bool rootOnly;
    mode_t umask;
    mode_t before; // 0: no file before the run
    mode_t after;
};

// What the bits are: root writes through them, so a group write bit alone is
// enough for root; the set-id and sticky bits survive the replacement.
const std::vector<ModeCase> modeCases = {
    {"as root, a file only its group may write (0464) is accepted", true, 022, 0464, 0464},
    {"the setgid and sticky bits are kept", false, 022, 03664, 03664},
    {"a new file gets 0666 less the umask 077", false, 077, 0, 0600},
    {"a new file gets 0666 less the umask 022", false, 022, 0, 0644},
};

TEST(StateFile, ModesAreKeptAndANewFileFollowsTheUmask) {
    for (const ModeCase &row : modeCases) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && geteuid() != 0) {
            continue;
        }
        ScratchFolder folder;
        const std::string path = folder.path("engine.json");
        if (row.before != 0) {
            savedState(path);
            ASSERT_EQ(chmod(path.c_str(), row.before), 0);
        }
        const Umask mask(row.umask);
        const ToolRun run = runTool({"--state", path, "-CenterUp", "1"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(modeOf(path) & 07777, row.after);
        EXPECT_EQ(storedEngine(path)["1102"], "01");
    }
}

// Whether the run given by process has the file at path open: it then waits
// for its lock. Through /proc, which an emulator's process shows as well.
bool hasOpen(int process, const std::string &path) {
    std::error_code error;
    const std::string descriptors = "/proc/" + std::to_string(process) + "/fd";
    for (const auto &entry : std::filesystem::directory_iterator(descriptors, error)) {
        if (std::filesystem::read_symlink(entry.path(), error) == path) {
            return true;
        }
    }
    return false;
}

// Another run, played by the test, holds the lock of path while the tool
// started with args waits for it. Once the tool has the lock file open, the
// test does duringTheWait, keeps the lock for holdFor more, and releases it.
int runWhileLocked(const std::string &path, const Args &args,
                   const std::function<void()> &duringTheWait, std::chrono::milliseconds holdFor,
                   const ScratchFolder &folder) {
    const int lock = open((path + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_EQ(flock(lock, LOCK_EX), 0);
    const int process = startTool(args, folder.path("out"), folder.path("err"));
    bool waiting = false;
    for (int poll = 0; poll < 1000 && !waiting; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waiting = hasOpen(process, path + ".lock");
    }
    EXPECT_TRUE(waiting);
    duringTheWait();
    std::this_thread::sleep_for(holdFor);
    close(lock);
    return waitForTool(process);
}

// A run waits a while for another to finish, rather than failing at once.
TEST(StateFile, ARunWaitsForALockThatAnotherRunHolds) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const auto start = std::chrono::steady_clock::now();
    const int exitStatus = runWhileLocked(
        path, {"--state", path, "-CenterUp", "1"}, [] {}, std::chrono::milliseconds(2500), folder);
    EXPECT_EQ(exitStatus, 0) << readFile(folder.path("err"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(storedEngine(path)["1102"], "01");
    // The wait is the tool's own, not a backend's open that has not returned.
    EXPECT_EQ(readFile(folder.path("err")), "");
}

// A lock kept past the wait's 10 s: refused, and nothing applied.
TEST(StateFile, ALockKeptPastTheWaitIsRefused) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string err = folder.path("err");
    const int exitStatus = runWhileLocked(
        path, {"--state", path, "-CenterUp", "1"},
        [&err] {
            for (int poll = 0; poll < 3000 && readFile(err).find("locked") == std::string::npos;
                 ++poll) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        },
        std::chrono::milliseconds(0), folder);
    EXPECT_EQ(exitStatus, 2);
    const std::vector<std::string> lines = ToolRun{0, readFile(err), ""}.outLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "outports-audio: state file \"" + path +
                                "\": still locked by another run after 10 s");
    EXPECT_EQ(readFile(folder.path("out")), "");
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// What was true before the lock need not be true once the run has it.
TEST(StateFile, TheChecksAreRepeatedUnderTheLock) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    const int exitStatus = runWhileLocked(
        path, {"--state", path, "-CenterUp", "1"},
        [&path] { EXPECT_EQ(chmod(path.c_str(), 0444), 0); }, std::chrono::milliseconds(0), folder);
    EXPECT_EQ(exitStatus, 2);
    EXPECT_EQ(readFile(folder.path("out")), "");
    EXPECT_NE(readFile(folder.path("err")).find("cannot be written"), std::string::npos)
        << readFile(folder.path("err"));
    EXPECT_EQ(readFile(path), before);
}

// setpriv's words that run the tool as user 65534 with the given groups, or
// nothing where that cannot work: only root may switch, and under an
// emulator the build need not be reachable for the other user.
std::vector<std::string> asAnotherUser(const std::string &groups) {
    if (geteuid() != 0 || toolRunsUnderAnEmulator()) {
        return {};
    }
    std::vector<std::string> words = {"setpriv", "--reuid=65534", "--regid=65534",
                                      groups.empty() ? "--clear-groups" : "--groups=" + groups};
    const ToolRun probe = runWrappedTool(words, {"--version"});
    return probe.exitStatus == 0 ? words : std::vector<std::string>{};
}

// The new file is the user's, with the user's group; a member of the old
// file's group gives it back, also when the old file was another user's.
TEST(StateFile, ANonRootMemberOfTheFilesGroupKeepsTheGroup) {
    const std::vector<std::string> member = asAnotherUser("4242");
    if (member.empty()) {
        GTEST_SKIP() << "needs root, setpriv and a build user 65534 can run, without an emulator";
    }
    ScratchFolder folder;
    ASSERT_EQ(chown(folder.path("").c_str(), 65534, 65534), 0);
    const std::string path = folder.path("engine.json");
    savedState(path);
    ASSERT_EQ(chown(path.c_str(), 0, 4242), 0);
    ASSERT_EQ(chown((path + ".lock").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    const ToolRun run = runWrappedTool(member, {"--state", path, "-CenterUp", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 4242u);
    EXPECT_EQ(status.st_mode & 07777, 0664u);
    EXPECT_EQ(storedEngine(path)["1102"], "01");
}

// A folder such as /tmp: sticky, and anyone may write it. Another user may
// plant links in it and own files there that this one could not rename over.
TEST(StateFile, InASharedFolderOtherUsersLinksAndFilesAreRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can make a link or a file another user's";
    }
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.path("").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(chmod(folder.path("shared").c_str(), 01777), 0);
    ASSERT_EQ(mkdir(folder.path("rootonly").c_str(), 0700), 0);
    const std::string planted = folder.path("shared/box.json");
    ASSERT_EQ(symlink("../rootonly/planted.json", planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);

    const ToolRun attack = runTool({"--state", planted, "-CenterUp", "1"});
    EXPECT_EQ(attack.exitStatus, 2);
    EXPECT_EQ(attack.out, "");
    EXPECT_EQ(attack.errLines(),
              std::vector<std::string>{
                  "outports-audio: state file \"" + planted + "\": the symbolic link \"" + planted +
                  "\" is not followed: it is in a sticky folder that anyone may write, and "
                  "belongs to neither this user nor the folder's owner"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("rootonly")));

    // The folder's owner's own link is followed, though it is not this user's.
    ASSERT_EQ(chown(folder.path("shared").c_str(), 65534, 65534), 0);
    const ToolRun owners = runTool({"--state", planted, "-CenterUp", "1"});
    EXPECT_EQ(owners.exitStatus, 0) << owners.err;
    EXPECT_EQ(storedEngine(folder.path("rootonly/planted.json"))["1102"], "01");
    // Root may rename over another user's file there, as the kernel lets it.
    const std::string others = folder.path("shared/others.json");
    savedState(others);
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
    const ToolRun replaced = runTool({"--state", others, "-CenterUp", "1"});
    EXPECT_EQ(replaced.exitStatus, 0) << replaced.err;
    EXPECT_EQ(storedEngine(others)["1102"], "01");
    ASSERT_EQ(chown(folder.path("shared").c_str(), 0, 0), 0);

    // A sticky folder that only its group may write is not shared so: another
    // user's link there is followed.
    ASSERT_EQ(mkdir(folder.path("group").c_str(), 01775), 0);
    ASSERT_EQ(chmod(folder.path("group").c_str(), 01775), 0);
    const std::string grouped = folder.path("group/box.json");
    ASSERT_EQ(symlink("../rootonly/grouped.json", grouped.c_str()), 0);
    ASSERT_EQ(lchown(grouped.c_str(), 65534, 65534), 0);
    const ToolRun followed = runTool({"--state", grouped, "-CenterUp", "1"});
    EXPECT_EQ(followed.exitStatus, 0) << followed.err;
    EXPECT_EQ(storedEngine(folder.path("rootonly/grouped.json"))["1102"], "01");

    // Root's file, which anyone may write, but only root may replace there.
    const std::vector<std::string> other = asAnotherUser("");
    if (other.empty()) {
        GTEST_SKIP() << "needs setpriv and a build user 65534 can run, without an emulator";
    }
    const std::string roots = folder.path("shared/roots.json");
    const std::string before = savedState(roots);
    ASSERT_EQ(chmod(roots.c_str(), 0666), 0);
    const ToolRun run = runWrappedTool(other, {"--state", roots, "-CenterUp", "1"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\": cannot be replaced: it is another user's file in a sticky folder"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(roots), before);
}

// strace -o FILE's words that watch the tool's syncs and renames, or nothing
// where it cannot: not installed, not permitted (ptrace) or under an emulator,
// where it would watch the emulator.
std::vector<std::string> syscallWatcher(const std::string &log) {
    if (toolRunsUnderAnEmulator()) {
        return {};
    }
    const std::vector<std::string> words = {
        "strace", "-f", "-y", "-o", log, "-e", "trace=fsync,rename,renameat,renameat2"};
    return runWrappedTool(words, {"--version"}).exitStatus == 0 ? words
                                                                : std::vector<std::string>{};
}

TEST(StateFile, TheTemporaryIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    ScratchFolder folder;
    const std::string log = folder.path("strace.log");
    const std::vector<std::string> strace = syscallWatcher(log);
    if (strace.empty()) {
        GTEST_SKIP() << "needs strace, allowed to trace, without an emulator";
    }
    ASSERT_EQ(mkdir(folder.path("box").c_str(), 0755), 0);
    const std::string path = folder.path("box/engine.json");
    const ToolRun run = runWrappedTool(strace, {"--state", path, "-CenterUp", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string ofTheFolder = "<" + folder.path("box") + ">";
    bool fileSynced = false;
    bool renamed = false;
    bool folderSynced = false;
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        const bool sync = line.find("fsync(") != std::string::npos;
        if (sync && line.find(ofTheFolder) == std::string::npos && !renamed) {
            fileSynced = true;
        } else if (line.find("rename") != std::string::npos &&
                   line.find(ofTheFolder + ", \"engine.json\"") != std::string::npos) {
            renamed = fileSynced;
        } else if (sync && line.find(ofTheFolder) != std::string::npos && renamed) {
            folderSynced = true;
        }
    }
    EXPECT_TRUE(fileSynced && renamed && folderSynced) << readFile(log);
}

// A run killed while it saves leaves the file as it was and no temporary:
// none while the temporary has no name, and the next run removes one that a
// run killed just after naming it would leave, but nothing else.
TEST(StateFile, NoTemporaryOutlivesAKilledRun) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    const ToolRun killed =
        runTestSeamsTool({"--state", path, "-CenterUp", "1"}, {"OUTPORTS_AUDIO_TEST_SAVE=killed"});
    EXPECT_EQ(killed.exitStatus, 128 + SIGKILL);
    EXPECT_EQ(readFile(path), before);
    std::vector<std::string> entries = folder.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"engine.json", "engine.json.lock"}));

    const std::vector<std::string> leftAlone = {
        ".engine.json.outports-audio-folder", ".engine.json.outports-audio-link12",
        ".engine.json.outports-audio-longer1", "engine.json.backup"};
    writeFile(folder.path(".engine.json.outports-audio-Ab3xYz"), "{}");
    ASSERT_EQ(mkdir(folder.path(leftAlone[0]).c_str(), 0755), 0);
    ASSERT_EQ(symlink("engine.json", folder.path(leftAlone[1]).c_str()), 0);
    writeFile(folder.path(leftAlone[2]), "{}");
    writeFile(folder.path(leftAlone[3]), "{}");
    std::vector<std::string> expected = leftAlone;
    if (geteuid() == 0) {
        const std::string others = ".engine.json.outports-audio-other1";
        writeFile(folder.path(others), "{}");
        ASSERT_EQ(chown(folder.path(others).c_str(), 65534, 65534), 0);
        expected.push_back(others);
    }
    const ToolRun next = runTool({"--state", path, "-CenterUp", "1"});
    EXPECT_EQ(next.exitStatus, 0) << next.err;
    expected.insert(expected.end(), {"engine.json", "engine.json.lock"});
    std::sort(expected.begin(), expected.end());
    entries = folder.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, expected);
}

} // namespace
