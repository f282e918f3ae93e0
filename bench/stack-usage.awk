# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Worst-case stack use of the exported functions, from the call graphs that
# -fcallgraph-info=su writes (one .ci file per source) and the frame sizes in
# their node labels. Only the library's own frames count: the SDK routines,
# the C library and the host's property functions are the host's stack.
#
# A call through a function pointer (an option handler, an Apply stage, a
# host callback) is charged with the deepest unexported library function of
# the caller's own folder (the parser's handlers live in src/parse, Apply's
# stages in src/apply), as reached without a further pointer call: handlers
# and stages call through pointers only into the host.
#
# Input: the .ci files. -v exports="name name ..." lists the functions to
# report. Output: one line per export, "name bytes". Plain POSIX awk.

function worst(f, through,   total, n, k, parts, deepest, w) {
    if ((through, f) in memo) return memo[through, f]
    if (f in visiting) { recursive[f] = 1; return 0 }
    visiting[f] = 1
    deepest = 0
    n = split(calls[f], parts, SUBSEP)
    for (k = 1; k <= n; ++k) {
        if (parts[k] in frame) {
            w = worst(parts[k], through)
            if (w > deepest) deepest = w
        }
    }
    if (through && (f in indirect) && pointerTarget[folder[f]] > deepest)
        deepest = pointerTarget[folder[f]]
    delete visiting[f]
    total = frame[f] + deepest
    memo[through, f] = total
    return total
}

/^node:/ {
    if (match($0, /title: "[^"]*"/) == 0) next
    title = substr($0, RSTART + 8, RLENGTH - 9)
    if (match($0, /\\n[0-9]+ bytes \([a-z,]+\)/) == 0) next  # defined elsewhere
    split(substr($0, RSTART + 2, RLENGTH - 2), size, " ")
    sizeText = substr($0, RSTART, RLENGTH)
    match($0, /label: "[^"]*\\n/)
    place = substr($0, RSTART, RLENGTH)
    sub(/\\n$/, "", place); sub(/.*\\n/, "", place); sub(/\/[^\/]*$/, "", place)
    folder[title] = place
    if (!(title in frame) || size[1] + 0 > frame[title]) frame[title] = size[1] + 0
    if (sizeText !~ /static|bounded/) unbounded[title] = 1  # "bounded": an upper bound
    next
}

/^edge:/ {
    match($0, /sourcename: "[^"]*"/); source = substr($0, RSTART + 13, RLENGTH - 14)
    match($0, /targetname: "[^"]*"/); target = substr($0, RSTART + 13, RLENGTH - 14)
    if (target == "__indirect_call") indirect[source] = 1
    else calls[source] = calls[source] SUBSEP target
}

END {
    n = split(exports, names, " ")
    for (k = 1; k <= n; ++k) exported[names[k]] = 1
    for (f in frame) {
        if (f in exported) continue
        w = worst(f, 0)
        if (w > pointerTarget[folder[f]]) pointerTarget[folder[f]] = w
    }
    status = 0
    for (k = 1; k <= n; ++k) {
        if (!(names[k] in frame)) { printf "%s ?\n", names[k]; status = 1; continue }
        printf "%s %d\n", names[k], worst(names[k], 1)
    }
    for (f in recursive) { printf "recursive: %s\n", f > "/dev/stderr"; status = 1 }
    for (f in unbounded) { printf "not static: %s\n", f > "/dev/stderr"; status = 1 }
    exit status
}
