/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The docs' example host, for the recorder's tests: configureAudio is the
 * "Typical use" example of outports_audio.h as the build extracts it, around
 * a main that reaches an engine through a backend module (the simulated one)
 * the way the tool does. It knows nothing of the recorder.
 *
 *   example_host --module FILE [--engine N] [--threads] [--rounds N] [--quiet]
 *                LIBRARY_OPTIONS...
 *
 * Each call that its property functions see is printed on standard output
 * as "set MODULE PROPERTY [SIZE] -> STATUS" (without the payload, whose
 * 4211 holds an address that differs from run to run), then
 * "configureAudio: STATUS"; the exit status is 0 for StatusOk, 1 otherwise.
 * --rounds applies the line that many times, each to a freshly opened
 * engine. --threads applies it from two threads at once, one to engine 0
 * and one to engine 1, each with an engine of its own, and prints only
 * each thread's last status.
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "outports_audio.h"
#include "outports_audio_backend.h"

/* The host's own options, all with two dashes: the values were read by
 * main before configureAudio runs, so the parser only steps over them. */
static int hostOption(uint32_t argc, char *argv[], uint32_t *i) {
    const char *name = argv[*i];
    const int withValue = strcmp(name, "--module") == 0 || strcmp(name, "--engine") == 0 ||
                          strcmp(name, "--rounds") == 0;
    if (withValue && *i + 1 < argc) {
        *i += 2;
        return 1;
    }
    if (strcmp(name, "--threads") == 0 || strcmp(name, "--quiet") == 0) {
        ++*i;
        return 1;
    }
    return 0;
}

Status configureAudio(uint32_t argc, char *argv[], int32_t engine,
                      const OutportsAudioPropertyAccess *access);

#include "typical_use_example.c"

static const OutportsAudioBackend *backend;
/* A backend takes one call at a time (outports_audio_backend.h): the two
 * threads take turns in it, and only in it. */
static pthread_mutex_t backendLock = PTHREAD_MUTEX_INITIALIZER;

typedef struct HostEngine {
    void *backendContext;
    int print;
} HostEngine;

static Status hostSet(uintptr_t context, uint32_t moduleId, uint32_t propertyId, const void *value,
                      uint32_t size) {
    const HostEngine *engine = (const HostEngine *)context;
    Status status;
    (void)pthread_mutex_lock(&backendLock);
    status =
        backend->setProperty((uintptr_t)engine->backendContext, moduleId, propertyId, value, size);
    (void)pthread_mutex_unlock(&backendLock);
    if (engine->print) {
        printf("set %u %u [%u] -> %u\n", (unsigned)moduleId, (unsigned)propertyId, (unsigned)size,
               (unsigned)status);
    }
    return status;
}

static Status hostGet(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                      uint32_t size) {
    const HostEngine *engine = (const HostEngine *)context;
    Status status;
    (void)pthread_mutex_lock(&backendLock);
    status =
        backend->getProperty((uintptr_t)engine->backendContext, moduleId, propertyId, value, size);
    (void)pthread_mutex_unlock(&backendLock);
    if (engine->print) {
        printf("get %u %u [%u] -> %u\n", (unsigned)moduleId, (unsigned)propertyId, (unsigned)size,
               (unsigned)status);
    }
    return status;
}

typedef struct Run {
    uint32_t argc;
    char **argv;
    int32_t engine;
    long rounds;
    int print;
    Status status;
} Run;

/* ROUNDS applies, each to a freshly opened engine, as a player configures a
 * box once per start. */
static void *applyRounds(void *argument) {
    Run *run = (Run *)argument;
    long round;
    run->status = StatusOk;
    for (round = 0; round < run->rounds; ++round) {
        HostEngine engine;
        OutportsAudioPropertyAccess access;
        Status opened;
        engine.print = run->print;
        (void)pthread_mutex_lock(&backendLock);
        opened = backend->open("", &engine.backendContext);
        (void)pthread_mutex_unlock(&backendLock);
        if (opened != StatusOk) {
            run->status = StatusBadParameter;
            return NULL;
        }
        access.context = (uintptr_t)&engine;
        access.setProperty = hostSet;
        access.getProperty = hostGet;
        run->status = configureAudio(run->argc, run->argv, run->engine, &access);
        (void)pthread_mutex_lock(&backendLock);
        (void)backend->close(engine.backendContext);
        (void)pthread_mutex_unlock(&backendLock);
        if (run->print) {
            printf("configureAudio: %u\n", (unsigned)run->status);
        }
    }
    return NULL;
}

int main(int argc, char *argv[]) {
    const char *module = NULL;
    int32_t engine = 0;
    long rounds = 1;
    int threads = 0;
    int quiet = 0;
    void *handle;
    int i;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--module") == 0 && i + 1 < argc) {
            module = argv[++i];
        } else if (strcmp(argv[i], "--engine") == 0 && i + 1 < argc) {
            engine = (int32_t)atoi(argv[++i]);
        } else if (strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = atol(argv[++i]);
        } else if (strcmp(argv[i], "--threads") == 0) {
            threads = 1;
        } else if (strcmp(argv[i], "--quiet") == 0) {
            quiet = 1;
        }
    }
    if (module == NULL) {
        fprintf(stderr, "example_host: --module FILE is missing\n");
        return 2;
    }
    handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    backend = handle != NULL
                  ? (const OutportsAudioBackend *)dlsym(handle, OUTPORTS_AUDIO_BACKEND_SYMBOL)
                  : NULL;
    if (backend == NULL || backend->interfaceVersion != OUTPORTS_AUDIO_BACKEND_INTERFACE_VERSION) {
        fprintf(stderr, "example_host: %s is no backend module: %s\n", module,
                handle != NULL ? "no descriptor" : dlerror());
        return 2;
    }
    if (threads) {
        Run runs[2];
        pthread_t started[2];
        int k;
        for (k = 0; k < 2; ++k) {
            runs[k].argc = (uint32_t)argc;
            runs[k].argv = argv;
            runs[k].engine = k;
            runs[k].rounds = rounds;
            runs[k].print = 0;
            if (pthread_create(&started[k], NULL, applyRounds, &runs[k]) != 0) {
                fprintf(stderr, "example_host: no thread\n");
                return 2;
            }
        }
        for (k = 0; k < 2; ++k) {
            (void)pthread_join(started[k], NULL);
            printf("thread %d: configureAudio: %u\n", k, (unsigned)runs[k].status);
        }
        return runs[0].status == StatusOk && runs[1].status == StatusOk ? 0 : 1;
    } else {
        Run run;
        run.argc = (uint32_t)argc;
        run.argv = argv;
        run.engine = engine;
        run.rounds = rounds;
        run.print = !quiet;
        applyRounds(&run);
        return run.status == StatusOk ? 0 : 1;
    }
}
