// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_backend.h"

#include <exception>

#include "checks/checks.h"
#include "common/exit_status.h"

namespace refhost {
namespace {

struct CheckRow {
    const char *name;
    void (*check)(CheckRun *run);
    bool probe;  // sends payloads of a wrong size: only when asked for
    bool needed; // without it passing, no later check can run
};

// In order: the later checks need an engine that opens, and read what the
// earlier ones have shown to be accepted.
const CheckRow checkTable[] = {
    {"open and close", checkOpenClose, false, true},
    {"reads from boot", checkBootReads, false, false},
    {"writes accepted", checkWriteAcceptance, false, false},
    {"read back", checkReadBack, false, false},
    {"engines independent", checkEngineIndependence, false, false},
    {"reference lines", checkReferenceApply, false, false},
    {"wrong sizes refused", checkWrongSizes, true, false},
};

const char *verdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Passed:
        return "ok  ";
    case Verdict::Failed:
        return "FAIL";
    case Verdict::Warning:
        return "warn";
    }
    return "?";
}

// A backend that cannot be opened or closed within a check fails that check.
void runCheck(const CheckRow &row, CheckRun *run) {
    try {
        row.check(run);
    } catch (const std::exception &error) {
        run->fail(error.what());
    }
}

} // namespace

int checkBackend(const BackendChoice &choice, bool probeSizes, std::ostream &out) {
    size_t counts[3] = {0, 0, 0};
    for (const CheckRow &row : checkTable) {
        if (row.probe && !probeSizes) {
            continue;
        }
        CheckRun run{choice, probeSizes, {}};
        runCheck(row, &run);
        bool failed = false;
        for (const Finding &finding : run.findings) {
            out << verdictWord(finding.verdict) << ' ' << row.name << ": " << finding.text << '\n';
            out.flush();
            ++counts[static_cast<int>(finding.verdict)];
            failed = failed || finding.verdict == Verdict::Failed;
        }
        if (failed && row.needed) {
            break;
        }
    }
    out << counts[0] << " passed, " << counts[1] << " failed, " << counts[2] << " warnings\n";
    return counts[1] == 0 ? exitSuccess : exitFailure;
}

} // namespace refhost
