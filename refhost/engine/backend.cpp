// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/backend.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catalog/status_names.h"
#include "common/text_escape.h"
#include "engine/builtin_backend.h"
#include "engine/call_in_flight.h"
#include "files/file_reader.h"

namespace refhost {
namespace {

// dlopen searches the library path for a name without a slash; a backend is
// a file the user names, so a bare name means one in the current folder.
std::string loadablePath(const std::string &path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

[[noreturn]] void refuse(const std::string &label, const std::string &why) {
    throw Refusal(label + ": " + why);
}

// Who ran the tool: the real user, or under sudo the user who called sudo.
uid_t invokingUser() {
    const char *sudoUser = std::getenv("SUDO_UID");
    if (getuid() != 0 || sudoUser == nullptr || sudoUser[0] == '\0') {
        return getuid();
    }
    char *end = nullptr;
    errno = 0;
    const unsigned long uid = std::strtoul(sudoUser, &end, 10);
    const bool number = *end == '\0' && errno == 0 && sudoUser[0] != '-' &&
                        uid <= std::numeric_limits<uid_t>::max() - 1;
    return number ? static_cast<uid_t>(uid) : getuid();
}

// What lets someone other than root and the invoking user change what status
// describes (the file, or a folder on its path): "" for nothing.
std::string trustProblem(const struct stat &status, uid_t invoking) {
    if (status.st_uid != 0 && status.st_uid != invoking) {
        return "belongs to user " + std::to_string(status.st_uid) +
               ", neither root nor the user who runs the tool";
    }
    // A sticky folder of root's, such as /tmp, lets no one rename what is
    // another's in it.
    const bool rootsStickyFolder =
        S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0 && status.st_uid == 0;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !rootsStickyFolder) {
        return "may be written by its group or by others";
    }
    return "";
}

// Code that is loaded is run: as root, as sudo and ssh do with their files, a
// backend is refused when anyone but root and the invoking user could have
// changed it, or any folder on its path, which is walked up from the file's
// own folder by descriptor, so that it is the path the file was found on.
void checkTrustedAsRoot(const OpenedFile &file, const std::string &label) {
    const uid_t invoking = invokingUser();
    const std::string asRoot = "not loaded as root: ";
    std::string problem = trustProblem(file.status, invoking);
    if (!problem.empty()) {
        refuse(label, asRoot + "the file " + problem);
    }
    std::string folderPath = folderOf(file.where.path);
    Descriptor folder(openat(file.where.folder.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (;;) {
        struct stat status {};
        struct stat parent {};
        Descriptor up(folder.valid() ? openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                     : -1);
        if (!up.valid() || fstat(folder.get(), &status) != 0 || fstat(up.get(), &parent) != 0) {
            refuse(label, asRoot + "its folder " + quoted(folderPath) +
                              " cannot be checked: " + std::strerror(errno));
        }
        problem = trustProblem(status, invoking);
        if (!problem.empty()) {
            refuse(label, asRoot + "its folder " + quoted(folderPath) + " " + problem);
        }
        if (parent.st_dev == status.st_dev && parent.st_ino == status.st_ino) {
            return; // the root
        }
        folder = std::move(up);
        folderPath = folderOf(folderPath);
    }
}

// dlopen is given the descriptor that was checked, through /proc, so that the
// file loaded is the file checked, whatever is renamed in its place meanwhile.
std::string descriptorPath(const OpenedFile &file, const std::string &label) {
    const std::string path = "/proc/self/fd/" + std::to_string(file.descriptor.get());
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || status.st_dev != file.status.st_dev ||
        status.st_ino != file.status.st_ino) {
        refuse(label, "not loaded: /proc is not mounted, and a backend is loaded only through "
                      "the descriptor of the file that was checked (/proc/self/fd)");
    }
    return path;
}

void *loadLibrary(const std::string &path, const std::string &label, std::string *loadedAs) {
    const OpenedFile file = openRegularFile(path, label);
    *loadedAs = descriptorPath(file, label);
    if (geteuid() == 0) {
        checkTrustedAsRoot(file, label);
    }
    void *library = dlopen(loadedAs->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        refuse(label, "not a shared object that loads here (" + escaped(dlerror()) + ")");
    }
    return library;
}

const char *missingFunction(const OutportsAudioBackend &descriptor) {
    if (descriptor.open == nullptr) {
        return "open";
    }
    if (descriptor.close == nullptr) {
        return "close";
    }
    if (descriptor.setProperty == nullptr) {
        return "setProperty";
    }
    return descriptor.getProperty == nullptr ? "getProperty" : nullptr;
}

// The backend's own object among those loaded, and the bytes of its
// descriptor: dlsym may find the symbol in an object the backend depends on,
// or give an absolute address that lies in no object at all.
struct DescriptorPlace {
    const std::string &path; // as dlopen was given it
    uintptr_t base;          // the object's load bias, where the C library tells it
    uintptr_t dynamic;       // and its dynamic section
    uintptr_t first;
    uintptr_t end;
    bool inside = false;
};

bool isBackendObject(const dl_phdr_info &object, const DescriptorPlace &place) {
#ifdef RTLD_DI_LINKMAP
    if (object.dlpi_addr != place.base) {
        return false;
    }
    for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = object.dlpi_phdr[i];
        if (segment.p_type == PT_DYNAMIC) {
            return object.dlpi_addr + segment.p_vaddr == place.dynamic;
        }
    }
    return false;
#else
    // Without dlinfo the object is known by the name that dlopen was given.
    return object.dlpi_name != nullptr && place.path == object.dlpi_name;
#endif
}

int findDescriptorSegment(dl_phdr_info *object, size_t, void *data) {
    auto &place = *static_cast<DescriptorPlace *>(data);
    if (!isBackendObject(*object, place)) {
        return 0;
    }
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = object->dlpi_phdr[i];
        const uintptr_t first = object->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_R) != 0 && place.first >= first &&
            place.end <= first + segment.p_memsz) {
            place.inside = true;
        }
    }
    return 1;
}

bool liesInBackend(void *library, const std::string &path, const void *descriptor) {
    const auto first = reinterpret_cast<uintptr_t>(descriptor);
    if (first % alignof(OutportsAudioBackend) != 0 ||
        first > UINTPTR_MAX - sizeof(OutportsAudioBackend)) {
        return false;
    }
    DescriptorPlace place{path, 0, 0, first, first + sizeof(OutportsAudioBackend)};
#ifdef RTLD_DI_LINKMAP
    link_map *map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        return false;
    }
    place.base = map->l_addr;
    place.dynamic = reinterpret_cast<uintptr_t>(map->l_ld);
#else
    (void)library;
#endif
    dl_iterate_phdr(findDescriptorSegment, &place);
    return place.inside;
}

const OutportsAudioBackend *descriptorOf(void *library, const std::string &path,
                                         const std::string &label) {
    const void *symbol = dlsym(library, OUTPORTS_AUDIO_BACKEND_SYMBOL);
    if (symbol == nullptr) {
        throw Refusal(label + ": no symbol \"" OUTPORTS_AUDIO_BACKEND_SYMBOL "\"");
    }
    if (!liesInBackend(library, path, symbol)) {
        throw Refusal(label + ": the symbol \"" OUTPORTS_AUDIO_BACKEND_SYMBOL
                              "\" is no descriptor within the backend's loaded segments");
    }
    const auto *descriptor = static_cast<const OutportsAudioBackend *>(symbol);
    if (descriptor->interfaceVersion != OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION) {
        throw Refusal(label + ": backend interface version " +
                      std::to_string(descriptor->interfaceVersion) + ", this tool speaks version " +
                      std::to_string(OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION));
    }
    if (const char *missing = missingFunction(*descriptor)) {
        throw Refusal(label + ": the descriptor has no " + missing + " function");
    }
    return descriptor;
}

// The run ignores SIGPIPE and SIGXFSZ, so that a reader that goes away or a
// file-size limit fails a write rather than ending the run in the middle of
// Apply. A backend's open or close that puts either back to its default
// (a board SDK's start-up often does) would undo that: the default is put
// back to ignored once it returns. A handler of the backend's own stays.
class OutputSignalsKept {
  public:
    OutputSignalsKept() {
        for (size_t i = 0; i < count; ++i) {
            struct sigaction before {};
            ignored_[i] =
                sigaction(numbers[i], nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
        }
    }
    ~OutputSignalsKept() {
        for (size_t i = 0; i < count; ++i) {
            struct sigaction now {};
            if (ignored_[i] && sigaction(numbers[i], nullptr, &now) == 0 &&
                now.sa_handler == SIG_DFL) {
                struct sigaction ignore {};
                ignore.sa_handler = SIG_IGN;
                sigemptyset(&ignore.sa_mask);
                sigaction(numbers[i], &ignore, nullptr);
            }
        }
    }
    OutputSignalsKept(const OutputSignalsKept &) = delete;
    OutputSignalsKept &operator=(const OutputSignalsKept &) = delete;

  private:
    static constexpr size_t count = 2;
    static constexpr int numbers[count] = {SIGPIPE, SIGXFSZ};
    bool ignored_[count] = {false, false};
};

} // namespace

Backend::Backend(const BackendChoice &choice) {
    if (choice.path.empty()) {
        prepareBuiltinBackendFor(choice.engine);
        descriptor_ = choice.readOnly ? builtinReadOnlyBackend() : builtinBackend();
    } else {
        label_ = "backend " + quoted(choice.path);
        std::string path;
        library_ = loadLibrary(loadablePath(choice.path), label_, &path);
        try {
            descriptor_ = *descriptorOf(library_, path, label_);
        } catch (...) {
            dlclose(library_);
            throw;
        }
    }
    // The built-in engine's open is the tool's own: the wait for its state
    // file's lock, which has its own bound and message, is no backend's open
    // that the watchdog or a crash should name.
    const bool loaded = library_ != nullptr;
    if (loaded) {
        noteEngineOpening();
    }
    Status status = StatusOk;
    {
        const OutputSignalsKept kept;
        status = descriptor_.open(choice.argument.c_str(), &context_);
    }
    if (loaded) {
        noteEngineIdle();
    }
    if (status != StatusOk) {
        const std::string message = failure("open refused", status);
        if (library_ != nullptr) {
            dlclose(library_);
        }
        throw Refusal(message);
    }
    open_ = true;
}

Backend::~Backend() {
    if (open_) {
        noteEngineClosing();
        descriptor_.close(context_);
        noteEngineClosed();
    }
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

OutportsAudioPropertyAccess Backend::access() const {
    return {reinterpret_cast<uintptr_t>(context_), descriptor_.setProperty,
            descriptor_.getProperty};
}

void Backend::close() {
    open_ = false;
    noteEngineClosing();
    Status status = StatusOk;
    {
        const OutputSignalsKept kept;
        status = descriptor_.close(context_);
    }
    noteEngineClosed();
    if (status != StatusOk) {
        throw BackendCloseError(failure("close failed", status));
    }
}

// The built-in engine's texts name the state file themselves and stand alone;
// a loaded backend is named, with its status and its own words if it has any.
std::string Backend::failure(const char *what, Status status) const {
    const char *text = descriptor_.failureText != nullptr ? descriptor_.failureText() : nullptr;
    const bool hasText = text != nullptr && text[0] != '\0';
    if (library_ == nullptr) {
        return hasText ? text : std::string(what) + " with status " + std::to_string(status);
    }
    return label_ + ": " + what + " with status " + std::to_string(status) +
           (isNamedStatus(status) ? " (" + statusName(status) + ")" : "") +
           (hasText ? ": " + escaped(text) : "");
}

} // namespace refhost
