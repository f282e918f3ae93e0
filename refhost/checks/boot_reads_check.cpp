// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The reads that Apply makes, on a session that has written nothing: the
// engine must answer them from boot. The output configuration may not exist
// yet; the sample frequency and the master-clock factor must hold values,
// since Apply stops where they fail; the I2S format and the output pads should,
// since Apply otherwise goes on with values of its own. On a board that keeps
// its registers between sessions the reads find what the last run left, which
// passes as well.
#include "checks/checks.h"

namespace refhost {
namespace {

void judgeRead(StatusRule rule, const PropertyCall &read, CheckRun *run) {
    const std::string label =
        propertyLabel(read.module, read.property) + " at " + std::to_string(read.size) + " bytes";
    const std::string answered = label + " answers " + statusText(read.status);
    if (untouchedByRead(read)) {
        run->fail(label + " answers StatusOk but writes nothing into the buffer");
    } else if (read.status == StatusOk) {
        run->pass(label + " answers " + fieldsText(read));
    } else if (rule == StatusRule::ChoosesPath && read.status == StatusNoCurrentValue) {
        run->pass(answered + ": no output configuration yet, Apply writes every field");
    } else if (statusRuleIsChecked(rule)) {
        run->fail(answered + ": Apply stops here; the engine must answer it from boot" +
                  (rule == StatusRule::ChoosesPath ? " (StatusNoCurrentValue or a configuration)"
                                                   : " with a value"));
    } else {
        run->warn(answered + ": " + statusRuleText(rule));
    }
    run->findings.back().subject = subjectOf(read);
}

} // namespace

void checkBootReads(CheckRun *run) {
    CheckSession session(run);
    const OutportsAudioPropertyAccess engine = session.access();
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const PropertyUse &use : description.uses) {
            if (use.isWrite) {
                continue;
            }
            const uint32_t module = moduleOfProperty(description, 0);
            if (const RefusedProperty *refused = run->refusal(description.property, false)) {
                run->skip(propertyLabel(module, description.property) + ": not read, " +
                          refusalText(*refused));
            } else {
                judgeRead(use.rule, readValue(engine, module, description), run);
            }
            break; // one read per property: the first stage's rule decides
        }
    }
    session.close();
}

} // namespace refhost
