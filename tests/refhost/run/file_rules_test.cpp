// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The rules every file the tool is given follows, one table per rule: the
// same paths and links refused by every action that takes a file, backends
// included; what the preparation of a state file's save refuses before Apply
// (mounts, chattr flags, a full disk, a file-size limit, no descriptors left,
// a state this run would push past the size limit); what a save keeps of the
// file it replaces; the modes of the files the tool makes; and, as root, the
// backends it does not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

Args naming(const Args &form, const std::string &file) {
    Args args;
    for (const std::string &arg : form) {
        args.push_back(arg == "FILE" ? file : arg == "@FILE" ? "@" + file : arg);
    }
    return args;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A shell's words that run setup, then the tool's command line after them
// ("$@"), in a mount namespace of its own: unshare -m as root, else in a user
// namespace (unshare -rm). Empty where neither is allowed, where the shell's
// setup itself fails or the tool runs under an emulator.
Args inMountNamespace(const std::string &setup, const std::string &why) {
    if (toolRunsUnderAnEmulator()) {
        return {};
    }
    const Args words = {"unshare", geteuid() == 0 ? "-m" : "-rm", "sh",
                        "-c",      setup + " && exec \"$@\"",     "sh"};
    const ToolRun probe = runWrappedTool(words, {"--version"});
    if (probe.exitStatus != 0) {
        std::cerr << "cannot " << why << " (" << probe.err << ")\n";
        return {};
    }
    return words;
}

std::string quote(const std::string &path) {
    return "'" + path + "'";
}

// --- One rule for paths and links, whatever the action -------------------

// Every action that takes a file, FILE standing for it.
const std::vector<Args> everyFileAction = {
    {"--state", "FILE", "-ltrt"},
    {"--state", "FILE", "--get", "4176"},
    {"--show-state", "FILE"},
    {"--expect", "FILE", "-ltrt"},
    {"@FILE"},
    {"--backend", "FILE", "-ltrt"},
    {"--check-backend", "FILE"},
};

struct PathCase {
    const char *what;
    bool rootOnly;
    // Prepares the folder and gives the path the actions are given.
    std::function<std::string(const ScratchFolder &)> prepare;
    std::function<std::string(const ScratchFolder &)> reason;
};

// Another user's link in a sticky folder that anyone may write, to a file
// that the link's owner could not read.
std::string plantedLink(const ScratchFolder &folder) {
    chmod(folder.path("").c_str(), 0755);
    mkdir(folder.path("shared").c_str(), 01777);
    chmod(folder.path("shared").c_str(), 01777);
    writeFile(folder.path("secret"), "{}");
    const std::string link = folder.path("shared/planted");
    EXPECT_EQ(symlink("../secret", link.c_str()), 0);
    EXPECT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    return link;
}

// link0 -> link1 -> ... -> s.json: count links, the first of them given.
std::string linkChain(const ScratchFolder &folder, int count) {
    writeFile(folder.path("s.json"), "{}");
    for (int i = 0; i < count; ++i) {
        const std::string next = i + 1 < count ? "link" + std::to_string(i + 1) : "s.json";
        EXPECT_EQ(symlink(next.c_str(), folder.path("link" + std::to_string(i)).c_str()), 0);
    }
    return folder.path("link0");
}

std::string throughAFile(const ScratchFolder &folder) {
    return quote(folder.path("s.json")) + " is not a folder, and the path goes on after it";
}

const std::vector<PathCase> pathCases = {
    {"a path through a regular file", false,
     [](const ScratchFolder &folder) {
         writeFile(folder.path("s.json"), "{}");
         return folder.path("s.json/.");
     },
     throughAFile},
    {"a path through a regular file and back", false,
     [](const ScratchFolder &folder) {
         writeFile(folder.path("s.json"), "{}");
         return folder.path("s.json/../s.json");
     },
     throughAFile},
    {"a final slash after a file", false,
     [](const ScratchFolder &folder) {
         writeFile(folder.path("s.json"), "{}");
         return folder.path("s.json/");
     },
     [](const ScratchFolder &) { return std::string(": not a regular file"); }},
    {"a final slash after nothing", false,
     [](const ScratchFolder &folder) { return folder.path("new.json/"); },
     [](const ScratchFolder &) { return std::string(": not a regular file"); }},
    // One more than the kernel follows.
    {"a chain of 41 links", false,
     [](const ScratchFolder &folder) { return linkChain(folder, 41); },
     [](const ScratchFolder &) { return std::string(": Too many levels of symbolic links"); }},
    {"another user's link in a shared sticky folder", true, plantedLink,
     [](const ScratchFolder &folder) {
         return "the symbolic link " + quote(folder.path("shared/planted")) + " is not followed";
     }},
};

TEST(FileRules, EveryActionRefusesTheSamePathsAndLinks) {
    for (const PathCase &row : pathCases) {
        if (row.rootOnly && geteuid() != 0) {
            continue;
        }
        for (const Args &form : everyFileAction) {
            SCOPED_TRACE(std::string(row.what) + ": " + form[0]);
            ScratchFolder folder;
            const std::string path = row.prepare(folder);
            const ToolRun run = runTool(naming(form, path));
            std::string reason = row.reason(folder);
            std::replace(reason.begin(), reason.end(), '\'', '"');
            if (form[0] == "--check-backend") {
                // The check reports a backend that cannot be opened as its finding.
                EXPECT_EQ(run.exitStatus, 1);
                EXPECT_NE(run.out.find(reason), std::string::npos) << run.out;
                continue;
            }
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            ASSERT_EQ(run.errLines().size(), 1u) << run.err;
            EXPECT_NE(run.err.find("\"" + path + "\": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
            EXPECT_EQ(access(folder.path("secret.lock").c_str(), F_OK), -1);
        }
    }
}

// Text editors that mark UTF-8 put the mark first; it is no part of an option.
TEST(FileRules, AByteOrderMarkStartsAnOptionFileAsItDoesTheOthers) {
    ScratchFolder folder;
    writeFile(folder.path("options"), "\xEF\xBB\xBF-ltrt\n-SPDIF\nc\n");
    const ToolRun run = runTool({"@" + folder.path("options")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, runTool({"-ltrt", "-SPDIF", "c"}).out);
}

// --- What the preparation of a save refuses before Apply ------------------

// A state file saved by the tool, holding the karaoke mode "mix".
std::string savedState(const std::string &path) {
    const ToolRun run = runTool({"--state", path, "-KaraokeMode", "mix"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return readFile(path);
}

struct PrepareCase {
    const char *what;
    bool rootOnly;
    // Prepares the folder, and gives the path to save to and the wrapper to
    // run the tool in (empty: none needed), or sets skip with the reason.
    std::function<std::string(const ScratchFolder &, Args *wrapper, std::string *skip)> prepare;
    std::string reason;
    std::function<void(const ScratchFolder &)> cleanUp;
};

const std::vector<PrepareCase> prepareCases = {
    {"a file mounted on its own, as a container gets it", false,
     [](const ScratchFolder &folder, Args *wrapper, std::string *skip) {
         savedState(folder.path("engine.json"));
         writeFile(folder.path("outside.json"), "{\"modules\": {}}");
         *wrapper = inMountNamespace("mount --bind " + quote(folder.path("outside.json")) + " " +
                                         quote(folder.path("engine.json")),
                                     "bind-mount a file");
         *skip = wrapper->empty() ? "needs a mount namespace (unshare -m, or -rm)" : "";
         return folder.path("engine.json");
     },
     ": a mount point (a file mounted on its own, as a container is given one): no new file "
     "can be renamed over it",
     nullptr},
    {"a full disk", false,
     [](const ScratchFolder &folder, Args *wrapper, std::string *skip) {
         mkdir(folder.path("small").c_str(), 0755);
         const std::string small = quote(folder.path("small"));
         *wrapper = inMountNamespace("mount -t tmpfs -o size=64k tmpfs " + small +
                                         " && { cat /dev/zero >" + small +
                                         "/fill 2>/dev/null; "
                                         "true; }",
                                     "mount a small tmpfs");
         *skip = wrapper->empty() ? "needs a mount namespace (unshare -m, or -rm)" : "";
         return folder.path("small/engine.json");
     },
     ": No space left on device", nullptr},
    // The run ignores SIGXFSZ from its start, and so gets EFBIG instead.
    {"a file-size limit (ulimit -f)", false,
     [](const ScratchFolder &folder, Args *wrapper, std::string *) {
         *wrapper = {"sh", "-c", "ulimit -f 4 && exec \"$@\"", "sh"};
         return folder.path("engine.json");
     },
     " bytes: File too large (over the file-size limit, ulimit -f)", nullptr},
    {"an append-only file", true,
     [](const ScratchFolder &folder, Args *, std::string *skip) {
         savedState(folder.path("engine.json"));
         *skip = system(("chattr +a " + quote(folder.path("engine.json")) + " 2>/dev/null").c_str())
                     ? "the file system takes no chattr +a"
                     : "";
         return folder.path("engine.json");
     },
     ": the file is append-only (chattr +a): no new file can be renamed over it",
     [](const ScratchFolder &folder) {
         (void)!system(("chattr -a " + quote(folder.path("engine.json")) + " 2>/dev/null").c_str());
     }},
    {"an append-only folder", true,
     [](const ScratchFolder &folder, Args *, std::string *skip) {
         mkdir(folder.path("box").c_str(), 0755);
         savedState(folder.path("box/engine.json"));
         *skip = system(("chattr +a " + quote(folder.path("box")) + " 2>/dev/null").c_str())
                     ? "the file system takes no chattr +a"
                     : "";
         return folder.path("box/engine.json");
     },
     "/box\" is append-only (chattr +a): no new file can be renamed over it",
     [](const ScratchFolder &folder) {
         (void)!system(("chattr -a " + quote(folder.path("box")) + " 2>/dev/null").c_str());
     }},
};

TEST(FileRules, WhatWouldStopTheSaveIsRefusedBeforeApply) {
    for (const PrepareCase &row : prepareCases) {
        SCOPED_TRACE(row.what);
        if (row.rootOnly && geteuid() != 0) {
            std::cerr << row.what << ": skipped, only root may set the flag\n";
            continue;
        }
        ScratchFolder folder;
        Args wrapper;
        std::string skip;
        const std::string path = row.prepare(folder, &wrapper, &skip);
        if (!skip.empty()) {
            std::cerr << row.what << ": skipped, " << skip << '\n';
            continue;
        }
        const std::string before = readFile(path);
        const Args args = {"--state", path, "-CenterUp", "1"};
        const ToolRun run = wrapper.empty() ? runTool(args) : runWrappedTool(wrapper, args);
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_EQ(run.out, ""); // nothing reached the engine
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("outports-audio: state file \"" + path + "\": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << run.err;
        if (row.cleanUp) {
            row.cleanUp(folder);
        }
        EXPECT_EQ(readFile(path), before);
    }
}

// However few descriptors a run may open, it is refused before Apply or
// saves: never does Apply run and its save fail for want of one. The runner
// that started the tests may have left descriptors open, each of which
// counts against the limit: the wrapper closes them all but the standard
// three, and the limit climbs until a run saves.
TEST(FileRules, RunningOutOfDescriptorsShowsBeforeApply) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    bool saved = false;
    for (int most = 3; most <= 1024; ++most) {
        SCOPED_TRACE("ulimit -n " + std::to_string(most));
        const ToolRun run = runWrappedTool(
            {"bash", "-c",
             "for ((fd = 3; fd < 1024; ++fd)); do eval \"exec $fd>&-\"; done; ulimit -n " +
                 std::to_string(most) + " && exec \"$@\"",
             "bash"},
            {"--state", path, "-KaraokeMode", "mix"});
        if (run.exitStatus == 0) {
            saved = true;
            break;
        }
        // Too few for the dynamic loader, and the tool never started; or for a
        // sanitizer's runtime, which reads /proc to check the tool's calls.
        if (run.err.find("error while loading shared libraries") != std::string::npos ||
            run.err.find("Sanitizer") != std::string::npos) {
            continue;
        }
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(path), before);
    }
    // Whether some limit falls between the loader's needs and the run's
    // depends on what the loader of this machine opens: the rule is that no
    // limit ever lets Apply run and then fail its save.
    EXPECT_TRUE(saved);
    EXPECT_EQ(sorted(folder.entries()),
              (std::vector<std::string>{"engine.json", "engine.json.lock"}));
}

// No memory for the saved form: the file stays as it was, and the temporary
// goes with the run.
TEST(FileRules, ASaveOutOfMemoryLeavesNoTemporary) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    const ToolRun run = runTestSeamsTool({"--state", path, "-CenterUp", "1"},
                                         {"OUTPORTS_AUDIO_TEST_SAVE=nomemory"});
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(run.errLines(), std::vector<std::string>{"outports-audio: state file \"" + path +
                                                       "\": not saved: out of memory"});
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(sorted(folder.entries()),
              (std::vector<std::string>{"engine.json", "engine.json.lock"}));
}

// A state padded (under module 99, which no run writes) to the most that the
// tool takes for a run on engine 0.
std::string fullestStateForEngineZero(const std::string &path) {
    savedState(path);
    json state = json::parse(readFile(path));
    size_t low = 0;
    size_t high = 1 << 20;
    while (high - low > 2) {
        const size_t middle = (low + high) / 4 * 2;
        state["modules"]["99"]["1"] = std::string(middle, '0');
        writeFile(path, state.dump());
        (runTool({"--show-state", path}).exitStatus == 0 ? low : high) = middle;
    }
    state["modules"]["99"]["1"] = std::string(low, '0');
    writeFile(path, state.dump());
    return readFile(path);
}

// The entries a run adds on an engine the state does not hold yet count
// before Apply, not when its save would be over the limit.
TEST(FileRules, TheSizeRuleCountsTheEngineThisRunConfigures) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const std::string full = fullestStateForEngineZero(path);
    const ToolRun other = runTool({"--state", path, "--engine", "200", "-CenterUp", "1"});
    EXPECT_EQ(other.exitStatus, 2);
    EXPECT_EQ(other.out, "");
    EXPECT_NE(other.err.find("\": saved again it could take "), std::string::npos) << other.err;
    EXPECT_EQ(readFile(path), full);
    const ToolRun same = runTool({"--state", path, "-CenterUp", "1"});
    EXPECT_EQ(same.exitStatus, 0) << same.err;
}

// --- What a save keeps ----------------------------------------------------

std::string commandOutput(const std::string &command) {
    std::string text;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[512];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, got);
    }
    return pclose(pipe) == 0 ? text : "";
}

mode_t modeOf(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// An ACL whose mask keeps a named user to reading: turned into plain group
// bits, the mask would give that user write access.
TEST(FileRules, ASaveKeepsExtendedAttributesAndTheAclWithItsMask) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    savedState(path);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string file = quote(path);
    if (system(("setfacl -m u:65534:rw-,m::r-- " + file +
                " 2>/dev/null && setfattr -n "
                "user.origin -v box7 " +
                file + " 2>/dev/null")
                   .c_str()) != 0) {
        GTEST_SKIP() << "needs setfacl and setfattr (acl, attr) and a file system that keeps "
                        "ACLs and user attributes";
    }
    const std::string acl = commandOutput("getfacl -cp " + file);
    ASSERT_NE(acl.find("mask::r--"), std::string::npos) << acl;
    const ToolRun run = runTool({"--state", path, "-CenterUp", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(json::parse(readFile(path))["modules"]["27"]["1102"], "01");
    EXPECT_EQ(commandOutput("getfacl -cp " + file), acl);
    EXPECT_EQ(commandOutput("getfattr --only-values -n user.origin " + file), "box7");
    EXPECT_EQ(modeOf(path), 0640u);
}

// A file capability (security.capability) takes a privilege to set: another
// user who may write the file cannot keep it, and is told so before Apply.
TEST(FileRules, AnAttributeTheNewFileCannotTakeIsNamedBeforeApply) {
    if (geteuid() != 0 || toolRunsUnderAnEmulator()) {
        GTEST_SKIP() << "needs root, to set the attribute and run the tool as another user";
    }
    const Args asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    if (runWrappedTool(asNobody, {"--version"}).exitStatus != 0) {
        GTEST_SKIP() << "needs setpriv and a build user 65534 can run";
    }
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.path("").c_str(), 0777), 0);
    const std::string path = folder.path("engine.json");
    const std::string before = savedState(path);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod((path + ".lock").c_str(), 0666), 0);
    if (system(("setfattr -n security.capability -v "
                "0x0100000200200000000000000000000000000000 " +
                quote(path) + " 2>/dev/null")
                   .c_str()) != 0) {
        GTEST_SKIP() << "needs setfattr (attr) and a file system that keeps file capabilities";
    }
    const ToolRun run = runWrappedTool(asNobody, {"--state", path, "-CenterUp", "1"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errLines(),
              std::vector<std::string>{"outports-audio: state file \"" + path +
                                       "\": its extended attribute \"security.capability\" cannot "
                                       "be kept on the new file: Operation not permitted"});
    EXPECT_EQ(readFile(path), before);
}

// --- The files the tool makes ----------------------------------------------

// A umask that takes the owner's own write bit away would give a state file
// that the next run refuses as read-only. The tool's umask only: the test's
// own files keep theirs.
TEST(FileRules, AUmaskOf0277StillGivesFilesTheNextRunTakes) {
    ScratchFolder folder;
    const std::string path = folder.path("engine.json");
    const Args umask0277 = {"sh", "-c", "umask 0277 && exec \"$@\"", "sh"};
    for (const Args &args : {Args{"-KaraokeMode", "mix"}, Args{"-CenterUp", "1"}}) {
        const ToolRun run = runWrappedTool(umask0277, joined({"--state", path}, args));
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(modeOf(path + ".lock"), 0600u);
    }
    const json engine = json::parse(readFile(path))["modules"]["27"];
    EXPECT_EQ(engine["4212"], "03000000");
    EXPECT_EQ(engine["1102"], "01");
}

// --- Backends, as root -----------------------------------------------------

struct RootBackendCase {
    const char *what;
    // Changes the folder or the file (scratch/lib/libboard.so) from a folder
    // and a file that only root may write.
    std::function<void(const ScratchFolder &)> prepare;
    std::vector<std::string> environment;
    std::string reason; // empty: loaded
};

const std::vector<RootBackendCase> rootBackendCases = {
    {"a file and folders only root may write", [](const ScratchFolder &) {}, {}, ""},
    {"a file its group may write",
     [](const ScratchFolder &folder) { chmod(folder.path("lib/libboard.so").c_str(), 0775); },
     {},
     ": not loaded as root: the file may be written by its group or by others"},
    {"a folder anyone may write",
     [](const ScratchFolder &folder) { chmod(folder.path("lib").c_str(), 0777); },
     {},
     "/lib\" may be written by its group or by others"},
    {"another user's file",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(chown(folder.path("lib/libboard.so").c_str(), 65534, 0), 0);
     },
     {},
     ": not loaded as root: the file belongs to user 65534, neither root nor the user who runs "
     "the tool"},
    {"the file of the user who ran sudo",
     [](const ScratchFolder &folder) {
         EXPECT_EQ(chown(folder.path("lib/libboard.so").c_str(), 65534, 0), 0);
     },
     {"SUDO_UID=65534"},
     ""},
    {"a folder higher up of another user",
     [](const ScratchFolder &folder) { EXPECT_EQ(chown(folder.path("").c_str(), 65534, 0), 0); },
     {},
     "\" belongs to user 65534, neither root nor the user who runs the tool"},
};

TEST(FileRules, AsRootABackendOthersCouldChangeIsNotLoaded) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the rule holds for root only";
    }
    for (const RootBackendCase &row : rootBackendCases) {
        SCOPED_TRACE(row.what);
        ScratchFolder folder;
        ASSERT_EQ(chmod(folder.path("").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(folder.path("lib").c_str(), 0755), 0);
        const std::string backend = folder.path("lib/libboard.so");
        writeFile(backend, readFile(simulatedBackend));
        ASSERT_EQ(chmod(backend.c_str(), 0755), 0);
        row.prepare(folder);
        const ToolRun run = runTool({"--backend", backend, "-ltrt"}, row.environment);
        if (row.reason.empty()) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("outports-audio: backend \"" + backend + "\": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << run.err;
    }
}

// The file loaded is the one checked, through its descriptor in /proc.
// The tool finds its libraries relative to itself ($ORIGIN), which the
// dynamic loader takes from /proc too, or else from LD_ORIGIN_PATH.
TEST(FileRules, WithoutProcABackendIsRefusedWithTheReason) {
    const Args hidden = inMountNamespace(
        "mount -t tmpfs tmpfs /proc && export LD_ORIGIN_PATH=\"${1%/*}\"", "hide /proc");
    if (hidden.empty()) {
        GTEST_SKIP() << "needs a mount namespace (unshare -m, or -rm) to hide /proc";
    }
    const ToolRun run = runWrappedTool(hidden, {"--backend", simulatedBackend, "-ltrt"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\": not loaded: /proc is not mounted, and a backend is loaded only "
                           "through the descriptor of the file that was checked (/proc/self/fd)"),
              std::string::npos)
        << run.err;
}

} // namespace
