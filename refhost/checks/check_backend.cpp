// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "checks/check_backend.h"

#include <exception>
#include <optional>

#include "checks/board_restore.h"
#include "checks/check_progress.h"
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

// The rows that this request runs.
size_t checksToRun(const CheckRequest &request) {
    size_t count = 0;
    for (const CheckRow &row : checkTable) {
        count += !row.probe || request.probeSizes ? 1 : 0;
    }
    return count;
}

const char *stopSignalOf(const CheckRequest &request) {
    return request.stopSignal != nullptr ? request.stopSignal() : nullptr;
}

// How far the rows got: those run, and the signal that stopped them, if any.
struct RowsRun {
    size_t count = 0;
    const char *stoppedBy = nullptr;
};

// The rows in order, the board read for its restore before the first that
// writes. A signal ends them between two rows; the one it came in runs to
// its end, so that its row is a whole one.
RowsRun runRows(const CheckRequest &request, const ReferenceLine *board, CheckReport *report,
                BoardRestore *restore) {
    RowsRun rows;
    for (const CheckRow &row : checkTable) {
        if (row.probe && !request.probeSizes) {
            continue;
        }
        if ((rows.stoppedBy = stopSignalOf(request)) != nullptr) {
            return rows;
        }
        if (row.writes && !restore->hasSnapshot()) {
            noteCheckRunning(restoreRow);
            restore->snapshot();
        }
        CheckRun run{request};
        run.board = board;
        noteCheckRunning(row.name);
        runCheck(row.check, &run);
        restore->noteCalls(run.calls);
        report->row(row.name, run);
        ++rows.count;
        if (run.openRefused) {
            break;
        }
    }
    rows.stoppedBy = stopSignalOf(request);
    return rows;
}

} // namespace

int checkBackend(const CheckRequest &request, std::ostream &out) {
    const std::optional<ReferenceLine> board = boardLineOf(request);
    CheckReport report(out, request.verbose, request.json);
    BoardRestore restore(request, board ? &*board : nullptr);
    const RowsRun rows = runRows(request, board ? &*board : nullptr, &report, &restore);
    if (rows.stoppedBy != nullptr) {
        report.stopped(rows.stoppedBy, rows.count, checksToRun(request));
    }
    if (restore.hasSnapshot()) {
        noteCheckRunning(restoreRow);
        restore.restore();
        report.row(restoreRow, restore.run());
    }
    noteCheckRunning(nullptr);
    return report.finish();
}

} // namespace refhost
