// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_backend.h"

#include <exception>
#include <optional>

#include "checks/board_restore.h"
#include "checks/check_report.h"
#include "checks/checks.h"

namespace refhost {
namespace {

struct CheckRow {
    const char *name;
    void (*check)(CheckRun *run);
    bool probe;  // sends payloads of a wrong size: only when asked for
    bool writes; // the board is read for its restore before the first such check
};

// In order: the later checks need an engine that opens, and read what the
// earlier ones have shown to be accepted.
const CheckRow checkTable[] = {
    {"open and close", checkOpenClose, false, false},
    {"reads from boot", checkBootReads, false, false},
    {"writes accepted", checkWriteAcceptance, false, true},
    {"read back", checkReadBack, false, true},
    {"engines independent", checkEngineIndependence, false, true},
    {"reference lines", checkReferenceApply, false, true},
    {"wrong sizes refused", checkWrongSizes, true, true},
};

constexpr const char *restoreRow = "board restored";

// A backend that cannot be opened within a check, or a line that does not
// parse, fails that check; the next one still runs.
void runCheck(void (*check)(CheckRun *run), CheckRun *run) {
    try {
        check(run);
    } catch (const std::exception &error) {
        run->fail(error.what());
    }
    run->judgeCloses();
}

// The board's own line, as the reference lines are kept.
std::optional<ReferenceLine> boardLineOf(const CheckRequest &request) {
    if (request.boardLine.empty()) {
        return std::nullopt;
    }
    return ReferenceLine{"board", "the board's own line", request.boardEngine, request.boardLine};
}

} // namespace

int checkBackend(const CheckRequest &request, std::ostream &out) {
    const std::optional<ReferenceLine> board = boardLineOf(request);
    CheckReport report(out, request.verbose, request.json);
    BoardRestore restore(request, board ? &*board : nullptr);
    bool stopped = false;
    for (const CheckRow &row : checkTable) {
        if (row.probe && !request.probeSizes) {
            continue;
        }
        // Asked to stop: the check in progress has ended; the ones not begun
        // are shown as skipped, so that the totals do not read as a pass,
        // and the board is still given back what it held.
        stopped = stopped || (request.stopRequested != nullptr && request.stopRequested());
        if (stopped) {
            CheckRun skipped{request};
            skipped.skip("not run: the run was interrupted");
            report.row(row.name, skipped);
            continue;
        }
        if (row.writes && !restore.hasSnapshot()) {
            restore.snapshot();
        }
        CheckRun run{request};
        run.board = board ? &*board : nullptr;
        runCheck(row.check, &run);
        restore.noteCalls(run.calls);
        report.row(row.name, run);
        if (run.openRefused) {
            break;
        }
    }
    if (restore.hasSnapshot()) {
        restore.restore();
        report.row(restoreRow, restore.run());
    }
    return report.finish();
}

} // namespace refhost
