/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * liboutports_audio_recorder.so: preloaded into an unchanged host of
 * liboutports_audio.so.1, it records every property call that the host's
 * Apply makes, as JSON Lines in the form of the tool's --json trace, into the
 * file that OUTPORTS_AUDIO_RECORD names ("%p" standing for the process id):
 *
 *     OUTPORTS_AUDIO_RECORD=r.jsonl LD_PRELOAD=liboutports_audio_recorder.so ./player ARGS
 *
 * It defines OutportsAudioInitOptions, OutportsAudioParseOptions and
 * OutportsAudioApplyOptions at the library's version node, OUTPORTS_AUDIO_1,
 * and passes each call on to the library's own, found after itself
 * (RTLD_NEXT). Init starts a record's list of arguments afresh; Parse copies
 * the arguments it took at once, since argv may be gone by Apply; Apply hands
 * the library a pair of property functions of its own that pass each call on
 * to the host's, unchanged, and write one line per call, then one result
 * line.
 *
 * It never changes what the host sees: every call reaches the host's
 * functions with its own arguments, every status and errno comes back as
 * they left it. Its own failures (no file named, the file cannot be opened,
 * a write fails) are reported once on standard error, and the host runs on,
 * unrecorded. Each line is written whole with one write() on an O_APPEND
 * descriptor, and is at most PIPE_BUF bytes long, so that two threads or two
 * processes never split one. It needs no C++ runtime, allocates nothing but
 * one line buffer per Apply, and is safe with several threads: the table of
 * records is guarded by a mutex, and what one Apply records lives on its own
 * thread's stack.
 *
 * docs/board-bring-up.md ("Recording a host") describes the lines and what
 * the recorder cannot see.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>
#include <time.h>
#include <unistd.h>

#include "outports_audio.h"

#define RECORDER_EXPORT __attribute__((visibility("default")))
#define RECORDER_PREFIX "liboutports_audio_recorder.so: "

enum {
    RecordSlots = 16,     /* records whose arguments are kept at once */
    ArgumentBytes = 2048, /* a record's arguments, each with its terminating NUL */
    LineBytes = 4096,     /* one line at most: PIPE_BUF, so that not even a pipe splits it */
    TailBytes = 1024,     /* kept free in the result line for what follows libraryOptions */
    ProgramBytes = 128,   /* of the program's name, at most */
    NameBytes = 4096      /* the file's name with %p expanded */
};

/* The property that carries an address, which the trace shows as zeros:
 * 4211's coefficients, on an engine module (the catalogue's F::Address). */
enum { CustomDownmixProperty = 4211 };

/* ------------------------------------------------------------------------- */
/* Reporting, once.                                                          */
/* ------------------------------------------------------------------------- */

static int reported;

/* Appends text to line, each byte that a terminal could take for a control
 * (C0, DEL, and every byte past ASCII, since a C1 control is one) written as
 * \xHH: a file name comes from the environment. Stops where line is full. */
static size_t appendShown(char *line, size_t used, size_t capacity, const char *text) {
    static const char digits[] = "0123456789abcdef";
    for (; *text != '\0'; ++text) {
        const unsigned char byte = (unsigned char)*text;
        const int plain = byte >= 0x20 && byte < 0x7f && byte != '\\';
        const size_t needed = plain ? 1 : 4;
        if (needed > capacity - used) {
            break;
        }
        if (plain) {
            line[used++] = (char)byte;
        } else {
            line[used++] = '\\';
            line[used++] = 'x';
            line[used++] = digits[byte >> 4];
            line[used++] = digits[byte & 0x0f];
        }
    }
    return used;
}

/* One line on standard error, the first time only: the prefix, then the
 * texts that are not null, escaped. */
static void report(const char *first, const char *second, const char *third, const char *fourth,
                   const char *fifth) {
    char text[640];
    const char *parts[5];
    size_t used = 0;
    size_t i;
    if (__atomic_exchange_n(&reported, 1, __ATOMIC_ACQ_REL) != 0) {
        return;
    }
    parts[0] = first;
    parts[1] = second;
    parts[2] = third;
    parts[3] = fourth;
    parts[4] = fifth;
    used = appendShown(text, used, sizeof text - 1, RECORDER_PREFIX);
    for (i = 0; i < 5; ++i) {
        if (parts[i] != NULL) {
            used = appendShown(text, used, sizeof text - 1, parts[i]);
        }
    }
    text[used++] = '\n';
    while (write(STDERR_FILENO, text, used) < 0 && errno == EINTR) {
    }
}

/* ------------------------------------------------------------------------- */
/* The library's own functions.                                              */
/* ------------------------------------------------------------------------- */

typedef Status (*InitFunction)(OutportsAudioOptions *options);
typedef Status (*ParseFunction)(uint32_t argc, char *const argv[], uint32_t *index,
                                OutportsAudioOptions *options);
typedef Status (*ApplyFunction)(const OutportsAudioPropertyAccess *access,
                                OutportsAudioOptions *options);

static void *realInit;
static void *realParse;
static void *realApply;

/* The definition that the host would have bound to without the recorder:
 * the next one after it, at the version node, where the C library knows
 * symbol versions (glibc; uClibc-ng and musl do not). */
static void *realFunction(void **cache, const char *name) {
    void *found = __atomic_load_n(cache, __ATOMIC_ACQUIRE);
    if (found != NULL) {
        return found;
    }
#if defined(__GLIBC__) && !defined(__UCLIBC__)
    found = dlvsym(RTLD_NEXT, name, "OUTPORTS_AUDIO_1");
#else
    found = dlsym(RTLD_NEXT, name);
#endif
    if (found == NULL) {
        report("no ", name,
               "@OUTPORTS_AUDIO_1 after the recorder (is liboutports_audio.so.1 loaded?): "
               "the call answers StatusBadParameter",
               NULL, NULL);
        return NULL;
    }
    __atomic_store_n(cache, found, __ATOMIC_RELEASE);
    return found;
}

/* POSIX lets an object pointer from dlsym hold a function's address. */
union FunctionAddress {
    void *object;
    InitFunction init;
    ParseFunction parse;
    ApplyFunction apply;
};

/* ------------------------------------------------------------------------- */
/* The table of records.                                                     */
/* ------------------------------------------------------------------------- */

typedef struct Record {
    const OutportsAudioOptions *key; /* the record's address; null for a free slot */
    uint64_t lastUse;                /* for giving the least recently used slot away */
    size_t used;                     /* bytes of text in use */
    int truncated;                   /* arguments were lost: too many, or unseen */
    char text[ArgumentBytes];        /* the arguments taken, each with its NUL */
} Record;

static Record records[RecordSlots];
static uint64_t useClock;
/* Guards the table and the file's state below. */
static pthread_mutex_t recorderLock = PTHREAD_MUTEX_INITIALIZER;

static void lockRecorder(void) {
    (void)pthread_mutex_lock(&recorderLock);
}

static void unlockRecorder(void) {
    (void)pthread_mutex_unlock(&recorderLock);
}

/* A fork while another thread holds the lock must not leave the child with
 * a lock that nobody will release. */
__attribute__((constructor)) static void prepareForks(void) {
    (void)pthread_atfork(lockRecorder, unlockRecorder, unlockRecorder);
}

static Record *findRecord(const OutportsAudioOptions *key) {
    size_t i;
    for (i = 0; i < RecordSlots; ++i) {
        if (records[i].key == key) {
            return &records[i];
        }
    }
    return NULL;
}

/* The record's slot: its own, a free one, or the least recently used one. */
static Record *claimRecord(const OutportsAudioOptions *key) {
    Record *slot = findRecord(key);
    size_t i;
    if (slot != NULL) {
        return slot;
    }
    slot = &records[0];
    for (i = 0; i < RecordSlots; ++i) {
        if (records[i].key == NULL) {
            slot = &records[i];
            break;
        }
        if (records[i].lastUse < slot->lastUse) {
            slot = &records[i];
        }
    }
    slot->key = key;
    slot->used = 0;
    slot->truncated = 0;
    return slot;
}

static void startRecord(const OutportsAudioOptions *options) {
    Record *record;
    lockRecorder();
    record = claimRecord(options);
    record->used = 0;
    record->truncated = 0;
    record->lastUse = ++useClock;
    unlockRecorder();
}

/* The count arguments that one Parse call took, all or none: a list that
 * would overflow the slot keeps what it had and is marked truncated. */
static void keepArguments(const OutportsAudioOptions *options, char *const *arguments,
                          uint32_t count) {
    Record *record;
    size_t total = 0;
    uint32_t k;
    for (k = 0; k < count; ++k) {
        total += strlen(arguments[k]) + 1;
    }
    lockRecorder();
    record = findRecord(options);
    if (record == NULL) {
        /* Init was not seen for this address: the arguments before are unknown. */
        record = claimRecord(options);
        record->truncated = 1;
    }
    record->lastUse = ++useClock;
    if (record->truncated || total > sizeof record->text - record->used) {
        record->truncated = 1;
    } else {
        for (k = 0; k < count; ++k) {
            const size_t length = strlen(arguments[k]) + 1;
            memcpy(record->text + record->used, arguments[k], length);
            record->used += length;
        }
    }
    unlockRecorder();
}

/* ------------------------------------------------------------------------- */
/* The file.                                                                 */
/* ------------------------------------------------------------------------- */

static int recordFd = -1;
static pid_t recordPid;            /* the process that opened recordFd */
static int nameHasProcess;         /* the name holds %p: a forked child opens its own */
static int recordingOff;           /* nothing more is recorded (atomic) */
static char recordName[NameBytes]; /* for messages */

/* PATTERN with %p replaced by the process id and %% by %, into recordName;
 * 0 when it does not fit. */
static int expandName(const char *pattern, pid_t process) {
    char digits[24];
    size_t used = 0;
    size_t count = 0;
    unsigned long value = (unsigned long)process;
    nameHasProcess = 0;
    do {
        digits[sizeof digits - ++count] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; *pattern != '\0'; ++pattern) {
        const char *piece = pattern;
        size_t length = 1;
        if (pattern[0] == '%' && pattern[1] == 'p') {
            piece = digits + sizeof digits - count;
            length = count;
            nameHasProcess = 1;
            ++pattern;
        } else if (pattern[0] == '%' && pattern[1] == '%') {
            ++pattern;
        }
        if (length >= sizeof recordName - used) {
            return 0;
        }
        memcpy(recordName + used, piece, length);
        used += length;
    }
    recordName[used] = '\0';
    return 1;
}

static void stopRecording(void) {
    __atomic_store_n(&recordingOff, 1, __ATOMIC_RELEASE);
}

static int recordingStopped(void) {
    return __atomic_load_n(&recordingOff, __ATOMIC_ACQUIRE);
}

/* The descriptor to append to, opened at the first Apply (again in a forked
 * child when the name holds %p), or -1: nothing is recorded. Called with the
 * lock held. */
static int recordingDescriptor(void) {
    const pid_t self = getpid();
    const char *pattern;
    int fd;
    if (recordingStopped()) {
        return -1;
    }
    if (recordFd >= 0 && (recordPid == self || !nameHasProcess)) {
        return recordFd;
    }
    if (recordFd >= 0) {
        (void)close(recordFd); /* the parent's file, inherited */
        recordFd = -1;
    }
    if (getauxval(AT_SECURE) != 0) {
        /* A preload from /etc/ld.so.preload reaches such a program; a file
         * named by its caller's environment must not. */
        stopRecording();
        report("the program runs with secure execution (setuid, setgid or file "
               "capabilities): nothing is recorded",
               NULL, NULL, NULL, NULL);
        return -1;
    }
    pattern = getenv("OUTPORTS_AUDIO_RECORD");
    if (pattern == NULL || pattern[0] == '\0') {
        stopRecording();
        report("OUTPORTS_AUDIO_RECORD names no file: nothing is recorded", NULL, NULL, NULL, NULL);
        return -1;
    }
    if (!expandName(pattern, self)) {
        stopRecording();
        report("the file name in OUTPORTS_AUDIO_RECORD is too long: nothing is recorded", NULL,
               NULL, NULL, NULL);
        return -1;
    }
    fd = open(recordName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        stopRecording();
        report("cannot open \"", recordName, "\": ", strerror(errno), "; nothing is recorded");
        return -1;
    }
    recordFd = fd;
    recordPid = self;
    return fd;
}

/* One whole line with one write(); a failure stops the recording. */
static void writeLine(int fd, const char *text, size_t length) {
    ssize_t written;
    if (recordingStopped()) {
        return;
    }
    do {
        written = write(fd, text, length);
    } while (written < 0 && errno == EINTR);
    if (written < 0 || (size_t)written != length) {
        const int error = written < 0 ? errno : 0;
        stopRecording();
        lockRecorder();
        report("cannot write to \"", recordName,
               "\": ", error != 0 ? strerror(error) : "a line was written in part",
               "; nothing more is recorded");
        unlockRecorder();
    }
}

/* ------------------------------------------------------------------------- */
/* Lines.                                                                    */
/* ------------------------------------------------------------------------- */

typedef struct Line {
    char *text;
    size_t used;
    size_t limit;
    int full; /* something did not fit; the line is not written as it is */
} Line;

static void put(Line *line, const char *bytes, size_t count) {
    if (line->full || count > line->limit - line->used) {
        line->full = 1;
        return;
    }
    memcpy(line->text + line->used, bytes, count);
    line->used += count;
}

static void putText(Line *line, const char *text) {
    put(line, text, strlen(text));
}

static void putUnsigned(Line *line, uint64_t value) {
    char digits[24];
    size_t count = 0;
    do {
        digits[sizeof digits - ++count] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    put(line, digits + sizeof digits - count, count);
}

static void putSigned(Line *line, int64_t value) {
    if (value < 0) {
        putText(line, "-");
        putUnsigned(line, (uint64_t)(-(value + 1)) + 1);
    } else {
        putUnsigned(line, (uint64_t)value);
    }
}

/* VALUE with at least WIDTH digits. */
static void putPadded(Line *line, uint64_t value, unsigned width) {
    uint64_t limit = 1;
    unsigned digits = 1;
    while (digits < width) {
        limit *= 10;
        ++digits;
        if (value < limit) {
            putText(line, "0");
        }
    }
    putUnsigned(line, value);
}

/* The bytes as the trace shows them: two lower-case hex digits each, zeros
 * for those in [hiddenFrom, hiddenTo). */
static void putHex(Line *line, const unsigned char *bytes, size_t count, size_t hiddenFrom,
                   size_t hiddenTo) {
    static const char digits[] = "0123456789abcdef";
    size_t i;
    for (i = 0; i < count; ++i) {
        const unsigned char byte = i >= hiddenFrom && i < hiddenTo ? 0 : bytes[i];
        char pair[2];
        pair[0] = digits[byte >> 4];
        pair[1] = digits[byte & 0x0F];
        put(line, pair, 2);
    }
}

/* The length of the valid UTF-8 sequence at TEXT, 0 for an invalid one. */
static size_t utf8Length(const unsigned char *text, size_t left) {
    const unsigned char lead = text[0];
    uint32_t code;
    size_t length;
    size_t i;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (length > left) {
        return 0;
    }
    for (i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (text[i] & 0x3Fu);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
        return 0;
    }
    return length;
}

/* TEXT as a JSON string; a byte that is no part of valid UTF-8 becomes
 * U+FFFD, so that the line stays JSON. */
static void putString(Line *line, const char *text, size_t length) {
    static const char digits[] = "0123456789abcdef";
    const unsigned char *bytes = (const unsigned char *)text;
    size_t i = 0;
    putText(line, "\"");
    while (i < length) {
        const unsigned char byte = bytes[i];
        const size_t sequence = utf8Length(bytes + i, length - i);
        if (sequence == 0) {
            putText(line, "\\ufffd");
            ++i;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            const char escaped[2] = {'\\', (char)byte};
            put(line, escaped, 2);
        } else if (byte == '\n') {
            putText(line, "\\n");
        } else if (byte == '\r') {
            putText(line, "\\r");
        } else if (byte == '\t') {
            putText(line, "\\t");
        } else if (byte == '\b') {
            putText(line, "\\b");
        } else if (byte == '\f') {
            putText(line, "\\f");
        } else if (byte < 0x20) {
            const char escaped[6] = {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 0x0F]};
            put(line, escaped, 6);
        } else {
            put(line, text + i, sequence);
        }
        i += sequence;
    }
    putText(line, "\"");
}

/* "2026-03-05T10:11:12.123456Z", from a CLOCK_REALTIME reading, without the
 * C library's time zone machinery (which may allocate). */
static void putUtcTime(Line *line, const struct timespec *wall) {
    const int64_t seconds = (int64_t)wall->tv_sec;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    int64_t era, dayOfEra, yearOfEra, dayOfYear, monthIndex, year, month, day;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    /* Days since 1970-01-01 to the civil date (H. Hinnant's civil_from_days). */
    days += 719468;
    era = (days >= 0 ? days : days - 146096) / 146097;
    dayOfEra = days - era * 146097;
    yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    putText(line, "\"");
    putPadded(line, (uint64_t)year, 4);
    putText(line, "-");
    putPadded(line, (uint64_t)month, 2);
    putText(line, "-");
    putPadded(line, (uint64_t)day, 2);
    putText(line, "T");
    putPadded(line, (uint64_t)(rest / 3600), 2);
    putText(line, ":");
    putPadded(line, (uint64_t)(rest / 60 % 60), 2);
    putText(line, ":");
    putPadded(line, (uint64_t)(rest % 60), 2);
    putText(line, ".");
    putPadded(line, (uint64_t)wall->tv_nsec / 1000u, 6);
    putText(line, "Z\"");
}

static uint64_t microsecondsNow(void) {
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return 0;
    }
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

static const char *programName(void) {
#if defined(__UCLIBC__) && !defined(__UCLIBC_HAS_PROGRAM_INVOCATION_NAME__)
    return "";
#else
    return program_invocation_short_name;
#endif
}

/* ------------------------------------------------------------------------- */
/* One Apply.                                                                */
/* ------------------------------------------------------------------------- */

/* What one Apply records, on the stack of the thread that calls it: the
 * context of the property functions that the library is given. */
typedef struct ApplyState {
    const OutportsAudioPropertyAccess *host;
    int fd;
    char *buffer;  /* LineBytes, for each line in turn */
    char name[48]; /* "PID-N": the process and its Nth Apply */
    uint32_t calls;
} ApplyState;

static unsigned long appliesStarted;

/* The bytes of a payload that the trace shows as zeros. */
static void hiddenBytes(uint32_t module, uint32_t property, uint32_t size, size_t *from,
                        size_t *to) {
    const int engineModule = module <= 0xFFFFu && (module & 0xFFu) == 0x1Bu;
    *from = 0;
    *to = 0;
    if (property == CustomDownmixProperty && engineModule &&
        size == sizeof(CustomDownmixSettings)) {
        *from = offsetof(CustomDownmixSettings, coefficients);
        *to = *from + sizeof(const int32_t *);
    }
}

static void putCallLine(Line *line, const ApplyState *state, int isWrite, uint32_t module,
                        uint32_t property, const void *payload, uint32_t size, Status status,
                        uint64_t microseconds, int withPayload) {
    size_t hiddenFrom, hiddenTo;
    hiddenBytes(module, property, size, &hiddenFrom, &hiddenTo);
    putText(line, "{\"type\":\"call\",\"apply\":\"");
    putText(line, state->name);
    putText(line, "\",\"call\":");
    putUnsigned(line, state->calls);
    putText(line, isWrite ? ",\"direction\":\"set\"" : ",\"direction\":\"get\"");
    putText(line, ",\"module\":");
    putUnsigned(line, module);
    putText(line, ",\"property\":");
    putUnsigned(line, property);
    putText(line, ",\"size\":");
    putUnsigned(line, size);
    if (withPayload) {
        putText(line, ",\"payload\":\"");
        if (payload != NULL) {
            putHex(line, (const unsigned char *)payload, size, hiddenFrom, hiddenTo);
        }
        putText(line, "\"");
    } else {
        putText(line, ",\"truncated\":true");
    }
    putText(line, ",\"status\":");
    putUnsigned(line, status);
    putText(line, ",\"microseconds\":");
    putUnsigned(line, microseconds);
    putText(line, "}\n");
}

/* PAYLOAD is null for a read that failed, which returns nothing. */
static void recordCall(ApplyState *state, int isWrite, uint32_t module, uint32_t property,
                       const void *payload, uint32_t size, Status status, uint64_t microseconds) {
    Line line;
    ++state->calls;
    if (recordingStopped()) {
        return;
    }
    line.text = state->buffer;
    line.used = 0;
    line.limit = LineBytes;
    line.full = 0;
    putCallLine(&line, state, isWrite, module, property, payload, size, status, microseconds, 1);
    if (line.full) {
        /* No payload of Apply's is this long; a line must still be whole. */
        line.used = 0;
        line.full = 0;
        putCallLine(&line, state, isWrite, module, property, payload, size, status, microseconds,
                    0);
    }
    writeLine(state->fd, line.text, line.used);
}

static Status recordedSet(uintptr_t context, uint32_t moduleId, uint32_t propertyId,
                          const void *value, uint32_t size) {
    ApplyState *state = (ApplyState *)context;
    const OutportsAudioPropertyAccess *host = state->host;
    const uint64_t start = microsecondsNow();
    const Status status = host->setProperty(host->context, moduleId, propertyId, value, size);
    const int hostErrno = errno;
    const uint64_t took = microsecondsNow() - start;
    recordCall(state, 1, moduleId, propertyId, value, size, status, took);
    errno = hostErrno;
    return status;
}

static Status recordedGet(uintptr_t context, uint32_t moduleId, uint32_t propertyId, void *value,
                          uint32_t size) {
    ApplyState *state = (ApplyState *)context;
    const OutportsAudioPropertyAccess *host = state->host;
    const uint64_t start = microsecondsNow();
    const Status status = host->getProperty(host->context, moduleId, propertyId, value, size);
    const int hostErrno = errno;
    const uint64_t took = microsecondsNow() - start;
    recordCall(state, 0, moduleId, propertyId, status == StatusOk ? value : NULL, size, status,
               took);
    errno = hostErrno;
    return status;
}

/* "libraryOptions", "engine" and, when the list is not whole, "truncated",
 * from the record's slot. Called with the lock held. */
static void putMadeBy(Line *line, const OutportsAudioOptions *options, int32_t engine) {
    const Record *record = options != NULL ? findRecord(options) : NULL;
    int truncated = record == NULL || record->truncated;
    putText(line, ",\"madeBy\":{\"libraryOptions\":[");
    if (record != NULL) {
        const size_t limit = line->limit;
        size_t at = 0;
        line->limit = limit - TailBytes;
        while (at < record->used) {
            const size_t length = strlen(record->text + at);
            const size_t before = line->used;
            if (at != 0) {
                putText(line, ",");
            }
            putString(line, record->text + at, length);
            if (line->full) {
                line->used = before;
                line->full = 0;
                truncated = 1;
                break;
            }
            at += length + 1;
        }
        line->limit = limit;
    }
    putText(line, "],\"engine\":");
    if (options != NULL) {
        putSigned(line, engine);
    } else {
        putText(line, "null");
    }
    if (truncated) {
        putText(line, ",\"truncated\":true");
    }
    putText(line, "}");
}

static void recordResult(ApplyState *state, const OutportsAudioOptions *options, int32_t engine,
                         Status result, const struct timespec *wall, uint64_t microseconds) {
    const char *program = programName();
    size_t programLength = strlen(program);
    Line line;
    if (recordingStopped()) {
        return;
    }
    if (programLength > ProgramBytes) {
        programLength = ProgramBytes;
    }
    line.text = state->buffer;
    line.used = 0;
    line.limit = LineBytes;
    line.full = 0;
    putText(&line, "{\"type\":\"result\",\"apply\":\"");
    putText(&line, state->name);
    putText(&line, "\",\"status\":");
    putUnsigned(&line, result);
    putText(&line, ",\"calls\":");
    putUnsigned(&line, state->calls);
    lockRecorder();
    putMadeBy(&line, options, engine);
    unlockRecorder();
    putText(&line, ",\"recordedBy\":{\"program\":");
    putString(&line, program, programLength);
    putText(&line, ",\"pid\":");
    putUnsigned(&line, (uint64_t)getpid());
    putText(&line, ",\"time\":");
    putUtcTime(&line, wall);
    putText(&line, "},\"microseconds\":");
    putUnsigned(&line, microseconds);
    putText(&line, "}\n");
    if (!line.full) {
        writeLine(state->fd, line.text, line.used);
    }
}

/* ------------------------------------------------------------------------- */
/* The interposed functions.                                                 */
/* ------------------------------------------------------------------------- */

RECORDER_EXPORT Status OutportsAudioInitOptions(OutportsAudioOptions *options) {
    union FunctionAddress real;
    Status status;
    int hostErrno;
    real.object = realFunction(&realInit, "OutportsAudioInitOptions");
    if (real.object == NULL) {
        return StatusBadParameter;
    }
    status = real.init(options);
    hostErrno = errno;
    if (status == StatusOk && options != NULL) {
        startRecord(options);
    }
    errno = hostErrno;
    return status;
}

RECORDER_EXPORT Status OutportsAudioParseOptions(uint32_t argc, char *const argv[], uint32_t *index,
                                                 OutportsAudioOptions *options) {
    union FunctionAddress real;
    uint32_t before;
    Status status;
    int hostErrno;
    real.object = realFunction(&realParse, "OutportsAudioParseOptions");
    if (real.object == NULL) {
        return StatusBadParameter;
    }
    before = index != NULL ? *index : 0;
    status = real.parse(argc, argv, index, options);
    hostErrno = errno;
    if (status == StatusOk && options != NULL && index != NULL && argv != NULL && *index > before &&
        *index <= argc) {
        keepArguments(options, argv + before, *index - before);
    }
    errno = hostErrno;
    return status;
}

RECORDER_EXPORT Status OutportsAudioApplyOptions(const OutportsAudioPropertyAccess *access,
                                                 OutportsAudioOptions *options) {
    union FunctionAddress real;
    ApplyState state;
    OutportsAudioPropertyAccess recorded;
    struct timespec wall;
    Line name;
    int32_t engine;
    uint64_t start;
    Status result;
    int hostErrno = errno;
    real.object = realFunction(&realApply, "OutportsAudioApplyOptions");
    if (real.object == NULL) {
        return StatusBadParameter;
    }
    memset(&state, 0, sizeof state);
    lockRecorder();
    state.fd = recordingDescriptor();
    unlockRecorder();
    if (state.fd >= 0) {
        state.buffer = malloc(LineBytes);
        if (state.buffer == NULL) {
            report("no memory for a line: an Apply is not recorded", NULL, NULL, NULL, NULL);
        }
    }
    if (state.buffer == NULL) {
        errno = hostErrno;
        return real.apply(access, options);
    }
    state.host = access;
    name.text = state.name;
    name.used = 0;
    name.limit = sizeof state.name - 1;
    name.full = 0;
    putUnsigned(&name, (uint64_t)getpid());
    putText(&name, "-");
    putUnsigned(&name, __atomic_add_fetch(&appliesStarted, 1, __ATOMIC_RELAXED));
    state.name[name.used] = '\0';
    engine = options != NULL ? options->engineIndex : -1;
    /* An access that Apply refuses reaches it as the host gave it. */
    recorded.context = (uintptr_t)&state;
    recorded.setProperty = recordedSet;
    recorded.getProperty = recordedGet;
    if (clock_gettime(CLOCK_REALTIME, &wall) != 0) {
        wall.tv_sec = 0;
        wall.tv_nsec = 0;
    }
    start = microsecondsNow();
    errno = hostErrno;
    result = real.apply(access != NULL && access->setProperty != NULL && access->getProperty != NULL
                            ? &recorded
                            : access,
                        options);
    hostErrno = errno;
    recordResult(&state, options, engine, result, &wall, microsecondsNow() - start);
    free(state.buffer);
    errno = hostErrno;
    return result;
}
