// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The traced property functions as Apply calls them: a live trace holds each
// call before the next one starts, and nothing thrown below them or by their
// own recording reaches Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/property_catalog.h"
#include "outports_audio.h"
#include "trace/property_trace.h"

namespace {

// An engine that answers everything and notes what the live trace held when
// each call arrived; it throws at call number throwAt (from 1), if any.
struct WatchingEngine {
    const std::ostringstream *live = nullptr;
    size_t throwAt = 0;
    std::vector<std::string> seen;

    Status call() {
        seen.push_back(live != nullptr ? live->str() : "");
        if (seen.size() == throwAt) {
            throw std::bad_alloc();
        }
        return StatusOk;
    }
    static Status set(uintptr_t context, uint32_t, uint32_t, const void *, uint32_t) {
        return reinterpret_cast<WatchingEngine *>(context)->call();
    }
    static Status get(uintptr_t context, uint32_t, uint32_t property, void *value, uint32_t size) {
        const Status status = reinterpret_cast<WatchingEngine *>(context)->call();
        std::fill_n(static_cast<uint8_t *>(value), size, 0);
        return property == 4217 ? static_cast<Status>(StatusNoCurrentValue) : status;
    }
    OutportsAudioPropertyAccess access() {
        return {reinterpret_cast<uintptr_t>(this), &WatchingEngine::set, &WatchingEngine::get};
    }
};

struct FullBuffer : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
};

OutportsAudioOptions ltrt() {
    OutportsAudioOptions options;
    EXPECT_EQ(OutportsAudioInitOptions(&options), StatusOk);
    char name[] = "-ltrt";
    char *argv[] = {nullptr, name};
    uint32_t next = 1;
    EXPECT_EQ(OutportsAudioParseOptions(2, argv, &next, &options), StatusOk);
    options.engineIndex = 0;
    return options;
}

Status applyThrough(refhost::TracedAccess &traced) {
    OutportsAudioOptions options = ltrt();
    const OutportsAudioPropertyAccess access = traced.access();
    return OutportsAudioApplyOptions(&access, &options);
}

TEST(TracedAccess, ALiveTraceHoldsEachCallBeforeTheNextOneStarts) {
    for (const bool json : {false, true}) {
        std::ostringstream live;
        WatchingEngine engine;
        engine.live = &live;
        refhost::TracedAccess traced(engine.access(), {&live, json});
        EXPECT_EQ(applyThrough(traced), StatusOk);
        ASSERT_EQ(engine.seen.size(), 4u);
        for (size_t i = 0; i < engine.seen.size(); ++i) {
            EXPECT_EQ(std::count(engine.seen[i].begin(), engine.seen[i].end(), '\n'),
                      static_cast<long>(i))
                << engine.seen[i];
        }
        EXPECT_EQ(traced.recordingFailure(), "");
    }
}

// Past a failure the engine hears nothing more, and the run learns why.
TEST(TracedAccess, NothingThrownReachesApply) {
    WatchingEngine throwing;
    throwing.throwAt = 2;
    refhost::TracedAccess tracedEngine(throwing.access());
    EXPECT_NE(applyThrough(tracedEngine), StatusOk);
    EXPECT_EQ(throwing.seen.size(), 2u);
    EXPECT_EQ(tracedEngine.calls().size(), 1u);
    EXPECT_EQ(tracedEngine.recordingFailure(), std::bad_alloc().what());

    // The trace's own printing fails, on a stream that throws when it does.
    FullBuffer full;
    std::ostream live(&full);
    live.exceptions(std::ios::badbit);
    WatchingEngine engine;
    refhost::TracedAccess tracedPrinting(engine.access(), {&live, false});
    EXPECT_NE(applyThrough(tracedPrinting), StatusOk);
    EXPECT_EQ(engine.seen.size(), 1u);
    EXPECT_NE(tracedPrinting.recordingFailure(), "");
}

// The text trace splits at two spaces or more (awk -F '  +'): direction,
// module, property number, name and size stay whole for every property of
// the catalogue, the longest name included, and each column starts where it
// does on every other line.
TEST(TraceLine, ColumnsNeverRunTogether) {
    const std::regex gap("  +");
    size_t sizeColumn = 0;
    for (const refhost::PropertyDescription &description : refhost::propertyCatalog()) {
        const uint32_t module = refhost::moduleOfProperty(description, 0);
        const refhost::PropertyCall call{true,
                                         module,
                                         description.property,
                                         description.size,
                                         refhost::Bytes(description.size, 0),
                                         StatusOk};
        const std::string line = refhost::traceLine(call);
        SCOPED_TRACE(line);
        const std::vector<std::string> columns(
            std::sregex_token_iterator(line.begin(), line.end(), gap, -1),
            std::sregex_token_iterator());
        ASSERT_GE(columns.size(), 5u);
        EXPECT_EQ(columns[0], "set");
        EXPECT_EQ(columns[1], refhost::moduleName(module));
        EXPECT_EQ(columns[2], std::to_string(description.property));
        EXPECT_EQ(columns[3], description.name);
        EXPECT_EQ(columns[4], "[" + std::to_string(description.size) + "]");
        const size_t at = line.find(columns[4]);
        EXPECT_TRUE(sizeColumn == 0 || at == sizeColumn);
        sizeColumn = at;
    }
}

// A layer that answers from call stopAt on (from 1) without passing the call
// on, as the run's interruption layer does once a signal came.
struct StoppingLayer : refhost::CallInterruptions {
    OutportsAudioPropertyAccess next;
    size_t stopAt = 0;
    size_t calls = 0;
    bool last = false;

    bool lastCallInterrupted() const override { return last; }
    static Status set(uintptr_t context, uint32_t module, uint32_t property, const void *value,
                      uint32_t size) {
        auto &self = *reinterpret_cast<StoppingLayer *>(context);
        self.last = ++self.calls >= self.stopAt;
        return self.last ? static_cast<Status>(StatusBadValue)
                         : self.next.setProperty(self.next.context, module, property, value, size);
    }
    static Status get(uintptr_t context, uint32_t module, uint32_t property, void *value,
                      uint32_t size) {
        auto &self = *reinterpret_cast<StoppingLayer *>(context);
        self.last = ++self.calls >= self.stopAt;
        return self.last ? static_cast<Status>(StatusBadValue)
                         : self.next.getProperty(self.next.context, module, property, value, size);
    }
    OutportsAudioPropertyAccess access() {
        return {reinterpret_cast<uintptr_t>(this), &StoppingLayer::set, &StoppingLayer::get};
    }
};

TEST(TracedAccess, ACallAnsweredAfterASignalIsMarkedInterrupted) {
    WatchingEngine engine;
    StoppingLayer layer;
    layer.next = engine.access();
    layer.stopAt = 2; // the read of the output configuration
    refhost::TracedAccess traced(layer.access(), {}, {nullptr, nullptr, &layer});
    EXPECT_EQ(applyThrough(traced), StatusBadValue);
    ASSERT_EQ(traced.calls().size(), 2u);
    EXPECT_EQ(engine.seen.size(), 1u);

    const refhost::PropertyCall &sent = traced.calls()[0];
    EXPECT_FALSE(sent.interrupted);
    EXPECT_EQ(refhost::traceLine(sent).find("interrupted"), std::string::npos);
    EXPECT_FALSE(refhost::traceObject(sent, 1).contains("interrupted"));

    const refhost::PropertyCall &stopped = traced.calls()[1];
    EXPECT_TRUE(stopped.interrupted);
    EXPECT_FALSE(stopped.injected);
    EXPECT_TRUE(stopped.payload.empty()); // a read that was not made read nothing
    EXPECT_NE(refhost::traceLine(stopped).find("-> StatusBadValue (interrupted)"),
              std::string::npos)
        << refhost::traceLine(stopped);
    const nlohmann::ordered_json object = refhost::traceObject(stopped, 2);
    EXPECT_EQ(object["interrupted"], true);
    EXPECT_EQ(object["injected"], false);
}

} // namespace
