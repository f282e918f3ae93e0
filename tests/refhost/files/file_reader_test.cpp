// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The file reader: what it refuses at once without reading, the bound on
// the bytes it reads, and a read that a signal cuts short.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/refusal.h"
#include "files/file_reader.h"

namespace {

using refhost::largestFile;
using refhost::readWholeFile;

class Folder {
  public:
    Folder() {
        char pattern[] = "/tmp/file-reader-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Folder() {
        for (const char *name : {"fifo", "file"}) {
            unlink(path(name).c_str());
        }
        rmdir(path_.c_str());
    }
    std::string path(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::string refusal(const std::string &path) {
    try {
        readWholeFile(path, "f");
    } catch (const refhost::Refusal &error) {
        return error.what();
    }
    return "(read)";
}

void writeSized(const std::string &path, size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A FIFO with no writer would block an open without O_NONBLOCK for ever, and
// /dev/zero would be read without end.
TEST(FileReader, RefusesWhatIsNoRegularFileAtOnce) {
    Folder folder;
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(refusal(folder.path("fifo")), "f: a FIFO, not a regular file");
    EXPECT_EQ(refusal("/dev/zero"), "f: a device, not a regular file");
    EXPECT_EQ(refusal(folder.path("")), "f: a folder, not a regular file");
    EXPECT_EQ(refusal(folder.path("none")), "f: no such file");
}

// A path is taken one part at a time: what is not a folder ends it.
TEST(FileReader, RefusesAPathThatGoesOnAfterAFile) {
    Folder folder;
    writeSized(folder.path("file"), 1);
    const std::string through = "f: \"" + folder.path("file") +
                                "\" is not a folder, and the path "
                                "goes on after it";
    EXPECT_EQ(refusal(folder.path("file/.")), through);
    EXPECT_EQ(refusal(folder.path("file/..") + "/file"), through);
    EXPECT_EQ(refusal(folder.path("file/")), "f: not a regular file");
    EXPECT_EQ(refusal(folder.path("none/file")), "f: no such file");
    EXPECT_EQ(readWholeFile(folder.path("./file"), "f"), "x");
}

TEST(FileReader, BoundsTheBytesReadNotTheSizeReported) {
    Folder folder;
    writeSized(folder.path("file"), largestFile);
    EXPECT_EQ(readWholeFile(folder.path("file"), "f").size(), largestFile);
    writeSized(folder.path("file"), largestFile + 1);
    EXPECT_EQ(refusal(folder.path("file")),
              "f: 1048577 bytes, more than any file this tool reads (1048576)");
    // A /proc file says it is empty and is not.
    struct stat status {};
    ASSERT_EQ(stat("/proc/self/status", &status), 0);
    EXPECT_EQ(status.st_size, 0);
    EXPECT_EQ(readWholeFile("/proc/self/status", "f").rfind("Name:", 0), 0u);
    // Such a file is bounded by its bytes as they are read: the largest that
    // it may hold is read, one byte more is refused.
    writeSized(folder.path("file"), largestFile);
    refhost::OpenedFile sizeless = refhost::openRegularFile(folder.path("file"), "f");
    sizeless.status.st_size = 0;
    EXPECT_EQ(refhost::readWholeOpenedFile(sizeless, "f").size(), largestFile);
    writeSized(folder.path("file"), largestFile + 1);
    sizeless = refhost::openRegularFile(folder.path("file"), "f");
    sizeless.status.st_size = 0;
    try {
        refhost::readWholeOpenedFile(sizeless, "f");
        ADD_FAILURE() << "one byte over the bound was read";
    } catch (const refhost::Refusal &error) {
        EXPECT_STREQ(error.what(),
                     "f: over 1048576 bytes, more than any file this tool reads (1048576)");
    }
}

extern "C" void noteSignalInRead(int) {}

// A signal whose handler does not restart the call (no SA_RESTART) cuts a
// blocked read short with EINTR, nothing read: the read is made again. A
// pipe stands for a file system whose reads a signal can interrupt.
TEST(FileReader, AReadThatASignalInterruptsIsMadeAgain) {
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = noteSignalInRead;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    refhost::OpenedFile file;
    file.descriptor.reset(ends[0]);
    const pthread_t reader = pthread_self();
    std::thread writer([&ends, reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const ssize_t written = write(ends[1], "-ltrt\n", 6);
        (void)written;
        close(ends[1]);
    });
    std::string text;
    try {
        text = refhost::readWholeOpenedFile(file, "f");
    } catch (const refhost::Refusal &error) {
        text = error.what();
    }
    writer.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(text, "-ltrt\n");
}

} // namespace
