// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// outports-audio --state FILE run as a user runs it: what is refused before
// anything is applied, what a save keeps of the file, concurrent runs, and a
// save that fails after Apply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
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
         symlink("real/engine.json", folder.path("link.json").c_str());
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
         symlink("new.json", folder.path("link.json").c_str());
         return folder.path("link.json");
     },
     0, "",
     [](const ScratchFolder &folder) {
         EXPECT_TRUE(S_ISLNK(modeOf(folder.path("link.json"))));
         EXPECT_EQ(storedEngine(folder.path("new.json"))["1102"], "01");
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
         symlink("elsewhere", folder.path("engine.json.lock").c_str());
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
    const std::string failSave = "OUTPORTS_AUDIO_TEST_FAIL_SAVE=1";
    const std::string notSaved = "state file \"" + path + "\": not saved: No space left on device";

    const ToolRun text = runTool({"--state", path, "-CenterUp", "1"}, {failSave});
    EXPECT_EQ(text.exitStatus, 3);
    EXPECT_NE(text.out.find(" 1102 "), std::string::npos); // Apply did write the engine
    EXPECT_EQ(text.errLines(), std::vector<std::string>{"outports-audio: " + notSaved});

    const ToolRun lines = runTool({"--json", "--state", path, "-CenterUp", "1"}, {failSave});
    EXPECT_EQ(lines.exitStatus, 3);
    const json result = json::parse(lines.outLines().back());
    EXPECT_EQ(result["statusName"], "StatusOk");
    EXPECT_EQ(result["saved"], false);
    EXPECT_EQ(result["message"], notSaved);

    // A failed Apply is saved too; failing that as well, the save's status wins.
    const ToolRun both =
        runTool({"--json", "--state", path, "--fail", "1102", "-CenterUp", "1"}, {failSave});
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

} // namespace
