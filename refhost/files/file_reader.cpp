// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/file_reader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "common/refusal.h"
#include "common/text_escape.h"

namespace refhost {
namespace {

// Read in pieces of this size, so that a file that reports no size costs no
// more memory than it holds.
constexpr size_t readPiece = 64 * 1024;

// Both callers pass errno straight from the failed call, before another call can change it.
std::string openProblem(int error) {
    return error == ENOENT ? "no such file" : std::strerror(error);
}

// Nothing for a regular file; a device or a FIFO would block or never end.
std::optional<std::string> kindProblem(mode_t mode) {
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO, not a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a regular file";
    }
    return "not a regular file";
}

// Owns an open descriptor, so that every throw in readWholeFile after the open still closes it.
// Copying is deleted because two copies would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { close(descriptor_); }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// bytes: the size fstat gave, or "over N" for what was read.
std::string tooLarge(const std::string &bytes) {
    return bytes + " bytes, more than any file this tool reads (" + std::to_string(largestFile) +
           ")";
}

} // namespace

std::string lineMessage(const std::string &path, size_t line, const std::string &reason) {
    return escaped(path) + ":" + std::to_string(line) + ": " + reason;
}

std::optional<std::string> regularFileProblem(const std::string &path, struct stat *status) {
    // stat follows links, so a link to a regular file passes and *status describes the file it
    // leads to.
    if (stat(path.c_str(), status) != 0) {
        return openProblem(errno);
    }
    return kindProblem(status->st_mode);
}

std::string readWholeFile(const std::string &path, const std::string &name, struct stat *status) {
    const auto refuse = [&name](const std::string &reason) {
        return Refusal(name + ": " + reason);
    };
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before kindProblem
    // could refuse it. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
        throw refuse(openProblem(errno));
    }
    const Descriptor file(opened);
    struct stat found {};
    if (fstat(file.get(), &found) != 0) {
        throw refuse(std::strerror(errno));
    }
    if (const auto problem = kindProblem(found.st_mode)) {
        throw refuse(*problem);
    }
    // Refuses by the reported size before anything is read; exactly 1048576 bytes still passes.
    if (found.st_size > static_cast<off_t>(largestFile)) {
        throw refuse(tooLarge(std::to_string(found.st_size)));
    }
    std::string text;
    for (;;) {
        const size_t done = text.size();
        // Grows by a full piece, then shrinks to what arrived: a 100-byte file goes to 65536, 100,
        // 65636 and, at the read of 0, back to 100.
        text.resize(done + readPiece);
        const ssize_t got = read(file.get(), &text[done], readPiece);
        if (got < 0 && errno == EINTR) {
            // Drops the unfilled piece, or the retry would append after 65536 zero bytes.
            text.resize(done);
            continue;
        }
        if (got < 0) {
            throw refuse(std::string("read failed: ") + std::strerror(errno));
        }
        text.resize(done + static_cast<size_t>(got));
        // Tested after each read, so the buffer never exceeds the limit by more than one piece.
        if (text.size() > largestFile) {
            throw refuse(tooLarge("over " + std::to_string(largestFile)));
        }
        if (got == 0) {
            break;
        }
    }
    // Reached only on success: when this function throws, the caller's status is untouched.
    if (status != nullptr) {
        *status = found;
    }
    return text;
}

} // namespace refhost
