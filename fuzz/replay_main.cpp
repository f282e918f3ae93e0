// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The fuzz targets as ordinary programs: each argument is an input file or a
// folder of them, and every input runs once through the target. Used by ctest
// to replay the checked-in corpora, natively and under a cross build's
// emulator. Fails when no input was found, so that a wrong path cannot pass.
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool runFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that a read past it is caught.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

std::vector<std::string> inputsOf(const std::string &path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {path};
    }
    std::vector<std::string> files;
    if (DIR *folder = opendir(path.c_str())) {
        while (const dirent *entry = readdir(folder)) {
            if (entry->d_name[0] != '.') {
                files.push_back(path + "/" + entry->d_name);
            }
        }
        closedir(folder);
    }
    return files;
}

} // namespace

int main(int argc, char **argv) {
    unsigned run = 0;
    for (int k = 1; k < argc; ++k) {
        for (const std::string &file : inputsOf(argv[k])) {
            if (!runFile(file)) {
                return 1;
            }
            ++run;
        }
    }
    printf("%u inputs replayed\n", run);
    return run > 0 ? 0 : 1;
}
