// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Why Apply made a call: the stage it belongs to and the options given on the
// command line whose marks brought it about, told call by call as the calls
// happen; and, at the end, the options that brought about none. Both follow
// from the tool's option table (the stage each option opens) and its property
// catalogue (the stages that call each property).
#ifndef OUTPORTS_AUDIO_REFHOST_CALL_REASONS_H
#define OUTPORTS_AUDIO_REFHOST_CALL_REASONS_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace refhost {

struct PropertyDescription;
struct PropertyUse;

struct CallReason {
    uint32_t stage = 0;               // 0: a call that no stage of Apply makes
    bool everyApply = false;          // a call that every Apply makes, whatever its options
    std::vector<std::string> givenBy; // the given options that brought the call about
};

class CallReasons {
  public:
    // givenOptions: the library options of the command line, by name, in order.
    explicit CallReasons(const std::vector<std::string> &givenOptions);

    // The reason of the next call. Calls come in stage order, so a property
    // that several stages call belongs to the first stage after the last
    // call's that calls it and that every Apply or a given option runs.
    CallReason next(uint32_t module, uint32_t property, bool isWrite);

    // The given options whose stage made no call that they brought about, in
    // command-line order: "-ExtClk" without "-sf", or an option of a stage
    // after the one where Apply failed.
    std::vector<std::string> optionsWithoutCalls() const;

  private:
    bool opens(uint32_t stage) const;
    const PropertyUse *useAfter(const PropertyDescription &description, bool isWrite,
                                bool sameStage) const;

    std::vector<std::string> given_; // each name once
    // The stage each of given_ opens, looked up once: a comparison of many
    // recordings asks for it on every call.
    std::vector<uint32_t> givenStages_;
    uint32_t stage_ = 0;
    std::set<uint32_t> stagesWithOptionCalls_;
};

} // namespace refhost

#endif
