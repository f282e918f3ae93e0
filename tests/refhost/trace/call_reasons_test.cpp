// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Why each call happens: the tool's option table (the stage each option opens)
// and its property catalogue (the stages that call each property) checked
// against what the library does when it applies each option, and the reasons
// the trace gives on a few command lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/option_stages.h"
#include "catalog/option_values.h"
#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"
#include "engine/simulated_engine.h"
#include "harness/every_option.h"
#include "outports_audio.h"
#include "trace/call_reasons.h"
#include "trace/property_trace.h"

namespace {

using namespace refhost;
using Args = std::vector<std::string>;

Status engineSet(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                 uint32_t size) {
    return reinterpret_cast<SimulatedEngine *>(context)->set(
        module, property, static_cast<const uint8_t *>(value), size);
}
Status engineGet(uintptr_t context, uint32_t module, uint32_t property, void *value,
                 uint32_t size) {
    return reinterpret_cast<SimulatedEngine *>(context)->get(module, property,
                                                             static_cast<uint8_t *>(value), size);
}

struct Applied {
    Status result;
    std::vector<PropertyCall> calls;
    std::vector<std::string> optionsWithoutCalls;
};

// Parses args as the tool does and applies them to a freshly booted engine
// that already holds an output configuration, as a board does after its
// first configuration: then every Apply calls the same properties.
Applied apply(const Args &args) {
    SimulatedEngine engine;
    const uint32_t noConfiguration[6] = {};
    engine.set(0x1B, 4217, reinterpret_cast<const uint8_t *>(noConfiguration),
               sizeof noConfiguration);
    OutportsAudioOptions options;
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    options.engineIndex = 0;
    Args texts = args;
    texts.insert(texts.begin(), "outports-audio");
    std::vector<char *> argv;
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    std::vector<std::string> names;
    for (uint32_t i = 1; i < argv.size();) {
        names.push_back(texts[i]);
        const Status parsed = OutportsAudioParseOptions(static_cast<uint32_t>(argv.size()),
                                                        argv.data(), &i, &options);
        EXPECT_EQ(parsed, StatusOk) << texts[i];
        if (parsed != StatusOk) {
            return {parsed, {}, {}};
        }
    }
    const OutportsAudioPropertyAccess engineAccess{reinterpret_cast<uintptr_t>(&engine), engineSet,
                                                   engineGet};
    CallReasons reasons(names);
    TracedAccess traced(engineAccess, {}, {nullptr, &reasons});
    const OutportsAudioPropertyAccess access = traced.access();
    const Status result = OutportsAudioApplyOptions(&access, &options);
    return {result, traced.calls(), reasons.optionsWithoutCalls()};
}

// Each option of the full command line with its values, by name.
std::vector<Args> eachOption() {
    std::vector<Args> options;
    for (const std::string &word : everyOption()) {
        const bool isName = word[0] == '-' && stageOpenedBy(word) != 0;
        if (isName) {
            options.push_back({word});
        } else {
            options.back().push_back(word);
        }
    }
    return options;
}

bool sameCall(const PropertyCall &a, const PropertyCall &b) {
    return a.isWrite == b.isWrite && a.module == b.module && a.property == b.property &&
           withoutAddresses(a.module, a.property, a.payload) ==
               withoutAddresses(b.module, b.property, b.payload) &&
           a.status == b.status;
}

// The calls of one side that the other lacks, as (property, direction).
std::vector<const PropertyCall *> callsMissingFrom(const std::vector<PropertyCall> &side,
                                                   const std::vector<PropertyCall> &other) {
    std::vector<bool> used(other.size(), false);
    std::vector<const PropertyCall *> missing;
    for (const PropertyCall &call : side) {
        bool found = false;
        for (size_t k = 0; k < other.size() && !found; ++k) {
            if (!used[k] && sameCall(call, other[k])) {
                used[k] = found = true;
            }
        }
        if (!found) {
            missing.push_back(&call);
        }
    }
    return missing;
}

bool stageCalls(uint32_t stage, const PropertyCall &call) {
    const PropertyDescription *description = findProperty(call.module, call.property);
    if (description == nullptr) {
        return false;
    }
    return std::any_of(
        description->uses.begin(), description->uses.end(), [&](const PropertyUse &use) {
            return use.stage == stage && use.isWrite == call.isWrite && !use.everyApply;
        });
}

// Every option, applied through the library after nothing and after "-sf"
// (which "-ExtClk" needs), changes only calls that the catalogue places in
// the stage that the option table gives it, and changes at least one. The
// options of an all-or-nothing group are applied together.
TEST(OptionTable, EachOptionChangesTheCallsOfItsStageOnly) {
    const std::vector<Args> options = eachOption();
    ASSERT_EQ(options.size(), knownOptionNames().size());
    for (const Args &option : options) {
        const uint32_t stage = stageOpenedBy(option[0]);
        Args given = option;
        if (apply(given).result == StatusBadState) {
            given.clear();
            for (const Args &other : options) {
                if (stageOpenedBy(other[0]) == stage) {
                    given.insert(given.end(), other.begin(), other.end());
                }
            }
        }
        size_t changed = 0;
        for (const Args &base : {Args{}, Args{"-sf", "44100"}}) {
            Args withOption = base;
            withOption.insert(withOption.end(), given.begin(), given.end());
            const Applied before = apply(base);
            const Applied after = apply(withOption);
            EXPECT_EQ(after.result, StatusOk) << option[0];
            for (const std::vector<const PropertyCall *> &missing :
                 {callsMissingFrom(after.calls, before.calls),
                  callsMissingFrom(before.calls, after.calls)}) {
                for (const PropertyCall *call : missing) {
                    EXPECT_TRUE(stageCalls(stage, *call))
                        << option[0] << " changed property " << call->property << ", not of stage "
                        << stage;
                    ++changed;
                }
            }
        }
        EXPECT_GT(changed, 0u) << option[0] << " changed no call of stage " << stage;
    }
}

// The calls that the catalogue says every Apply makes are what Apply makes
// with no option.
TEST(OptionTable, TheCallsOfEveryApplyAreThoseOfNoOption) {
    std::set<std::pair<uint32_t, bool>> everyApply;
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const PropertyUse &use : description.uses) {
            if (use.everyApply) {
                everyApply.insert({description.property, use.isWrite});
            }
        }
    }
    std::set<std::pair<uint32_t, bool>> made;
    for (const PropertyCall &call : apply({}).calls) {
        made.insert({call.property, call.isWrite});
    }
    EXPECT_EQ(made, everyApply);
}

// The full command line makes every call that the catalogue lists, each in
// the stage it names, and no other.
TEST(OptionTable, TheFullCommandLineMakesEveryUseOfTheCatalogue) {
    using Use = std::tuple<uint32_t, bool, uint32_t>; // property, write, stage
    std::set<Use> listed;
    for (const PropertyDescription &description : propertyCatalog()) {
        for (const PropertyUse &use : description.uses) {
            listed.insert({description.property, use.isWrite, use.stage});
        }
    }
    const Applied applied = apply(everyOption());
    ASSERT_EQ(applied.result, StatusOk);
    std::set<Use> made;
    for (const PropertyCall &call : applied.calls) {
        made.insert({call.property, call.isWrite, call.reason.stage});
    }
    EXPECT_EQ(made, listed);
    EXPECT_TRUE(applied.optionsWithoutCalls.empty());
}

struct ReasonCase {
    Args args;
    std::vector<std::string> reasons; // of each call: "4178 stage 3 by -sf -ExtClk"
    std::vector<std::string> withoutCalls;
};

TEST(CallReasons, NameTheStageAndTheOptionsOfEachCall) {
    const std::vector<ReasonCase> cases = {
        {{"-ExtClk", "27000000"},
         {"4200 stage 1 on every Apply", "4217 stage 2 on every Apply",
          "4176 stage 3 on every Apply"},
         {"-ExtClk"}},
        {{"-ExtClk", "27000000", "-sf", "44100"},
         {"4200 stage 1 on every Apply", "4217 stage 2 on every Apply",
          "4176 stage 3 on every Apply", "4178 stage 3 by -ExtClk -sf"},
         {}},
        // Stage 19 reads the frequency that stage 3 read too.
        {{"-ChannelDelay", "1", "20", "-RouteAudio", "5", "1", "-Mute", "4", "0"},
         {"4200 stage 1 on every Apply", "4217 stage 2 on every Apply",
          "4176 stage 3 on every Apply", "4176 stage 19 by -ChannelDelay",
          "4194 stage 19 by -ChannelDelay", "4001 stage 20 by -Mute",
          "4001 stage 21 by -RouteAudio"},
         {}},
        {{"-RouteAudio", "5", "1", "-ChannelVolume", "2", "-3", "-ChannelVolume", "4", "-3"},
         {"4200 stage 1 on every Apply", "4217 stage 2 on every Apply",
          "4176 stage 3 on every Apply", "4001 stage 21 by -RouteAudio",
          "4193 stage 27 by -ChannelVolume", "4193 stage 27 by -ChannelVolume"},
         {}},
    };
    for (const ReasonCase &test : cases) {
        const Applied applied = apply(test.args);
        std::vector<std::string> reasons;
        for (const PropertyCall &call : applied.calls) {
            reasons.push_back(std::to_string(call.property) + " " + reasonText(call.reason));
        }
        EXPECT_EQ(reasons, test.reasons) << test.args[0];
        EXPECT_EQ(applied.optionsWithoutCalls, test.withoutCalls) << test.args[0];
    }
}

} // namespace
