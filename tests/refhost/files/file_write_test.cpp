// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The file layer's one write: a signal whose handler does not restart the
// call (no SA_RESTART) cuts a blocked write short with EINTR, nothing
// written, and the write is made again.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "files/file_write.h"

namespace {

extern "C" void noteSignalInWrite(int) {}

// A pipe filled up, so that the next write blocks until its reader drains it.
struct FullPipe {
    int ends[2] = {-1, -1};
    FullPipe() {
        if (pipe(ends) != 0) {
            return;
        }
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(ends[1], block.data(), block.size()) > 0) {
        }
        fcntl(ends[1], F_SETFL, 0);
    }
    ~FullPipe() {
        close(ends[0]);
        close(ends[1]);
    }
};

TEST(FileWrite, AWriteThatASignalInterruptsIsMadeAgain) {
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = noteSignalInWrite;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    FullPipe full;
    ASSERT_GE(full.ends[1], 0);
    const pthread_t writer = pthread_self();
    // While the write waits: the signal, then room for what it writes.
    std::thread reader([&full, writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(writer, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        char drained[65536];
        const ssize_t got = read(full.ends[0], drained, sizeof drained);
        (void)got;
    });
    const std::string data(512, 'y');
    EXPECT_TRUE(refhost::writeAll(full.ends[1], data.data(), data.size()));
    reader.join();
    sigaction(SIGUSR1, &before, nullptr);
}

} // namespace
