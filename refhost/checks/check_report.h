// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The report of --check-backend: one line per check row with its verdict and
// its count of findings, the findings that are not "ok" under it (every
// finding and the calls behind the check with --verbose), and the totals; or
// the same as JSON Lines.
#ifndef OUTPORTS_AUDIO_REFHOST_CHECK_REPORT_H
#define OUTPORTS_AUDIO_REFHOST_CHECK_REPORT_H

#include <cstddef>
#include <ostream>

#include "checks/check_session.h"

namespace refhost {

class CheckReport {
  public:
    CheckReport(std::ostream &out, bool verbose, bool json)
        : out_(out), verbose_(verbose), json_(json) {}

    // Prints the row of one check and what it found, and flushes.
    void row(const char *name, const CheckRun &run);
    // Prints that signal stopped the checks after done of planned.
    void stopped(const char *signal, size_t done, size_t planned);
    // Prints "N passed, M failed, K warnings, S skipped"; exitSuccess with no
    // failure, else exitFailure.
    int finish();

  private:
    void textRow(const char *name, const CheckRun &run, Verdict verdict, const size_t *counts);
    void jsonRow(const char *name, const CheckRun &run, Verdict verdict, const size_t *counts);
    bool shown(const Finding &finding) const {
        return verbose_ || finding.verdict != Verdict::Passed;
    }

    std::ostream &out_;
    bool verbose_;
    bool json_;
    size_t totals_[4] = {0, 0, 0, 0}; // by Verdict
};

// "ok", "FAIL", "warn", "skip".
const char *verdictName(Verdict verdict);

} // namespace refhost

#endif
