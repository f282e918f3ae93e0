// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/backend.h"

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <sys/stat.h>

#include "catalog/status_names.h"
#include "common/text_escape.h"
#include "engine/builtin_backend.h"
#include "files/file_reader.h"

namespace refhost {
namespace {

// dlopen searches the library path for a name without a slash; a backend is
// a file the user names, so a bare name means one in the current folder.
std::string loadablePath(const std::string &path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

void *loadLibrary(const std::string &path, const std::string &label) {
    struct stat status {};
    if (const auto problem = regularFileProblem(path, &status)) {
        throw Refusal(label + ": " + *problem);
    }
    void *library = dlopen(loadablePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        throw Refusal(label + ": not a shared object that loads here (" + escaped(dlerror()) + ")");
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

const OutportsAudioBackend *descriptorOf(void *library, const std::string &label) {
    const auto *descriptor =
        static_cast<const OutportsAudioBackend *>(dlsym(library, OUTPORTS_AUDIO_BACKEND_SYMBOL));
    if (descriptor == nullptr) {
        throw Refusal(label + ": no symbol \"" OUTPORTS_AUDIO_BACKEND_SYMBOL "\"");
    }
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

} // namespace

Backend::Backend(const BackendChoice &choice) {
    if (choice.path.empty()) {
        descriptor_ = &builtinBackend();
    } else {
        label_ = "backend " + quoted(choice.path);
        library_ = loadLibrary(choice.path, label_);
        try {
            descriptor_ = descriptorOf(library_, label_);
        } catch (...) {
            dlclose(library_);
            throw;
        }
    }
    const Status status = descriptor_->open(choice.argument.c_str(), &context_);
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
        descriptor_->close(context_);
    }
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

OutportsAudioPropertyAccess Backend::access() const {
    return {reinterpret_cast<uintptr_t>(context_), descriptor_->setProperty,
            descriptor_->getProperty};
}

void Backend::close() {
    open_ = false;
    const Status status = descriptor_->close(context_);
    if (status != StatusOk) {
        throw BackendCloseError(failure("close failed", status));
    }
}

// The built-in engine's texts name the state file themselves and stand alone;
// a loaded backend is named, with its status and its own words if it has any.
std::string Backend::failure(const char *what, Status status) const {
    const char *text = descriptor_->failureText != nullptr ? descriptor_->failureText() : nullptr;
    const bool hasText = text != nullptr && text[0] != '\0';
    if (library_ == nullptr) {
        return hasText ? text : std::string(what) + " with status " + std::to_string(status);
    }
    const std::string name = statusName(status);
    const std::string number = std::to_string(status);
    return label_ + ": " + what + " with status " + number +
           (name == "status " + number ? "" : " (" + name + ")") +
           (hasText ? ": " + escaped(text) : "");
}

} // namespace refhost
