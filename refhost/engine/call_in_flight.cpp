// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "engine/call_in_flight.h"

#include <atomic>

#include "catalog/property_catalog.h"

namespace refhost {
namespace {

// Written by the thread that calls the engine only. The phase is stored
// last, so that a handler that finds a call in flight finds its details.
struct Record {
    std::atomic<EnginePhase> phase{EnginePhase::idle};
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint32_t> number{0};
    std::atomic<bool> isWrite{false};
    std::atomic<uint32_t> module{0};
    std::atomic<uint32_t> property{0};
    std::atomic<const char *> propertyName{nullptr};
    std::atomic<const char *> indexName{nullptr};
    std::atomic<uint32_t> index{0};
} record;
// A handler may interrupt the very thread that is storing a field; an atomic built on a lock could
// then wait for a lock which that thread holds, and never return.
static_assert(std::atomic<EnginePhase>::is_always_lock_free &&
                  std::atomic<uint32_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free &&
                  std::atomic<const char *>::is_always_lock_free,
              "a signal handler may read only lock-free atomics");

// The sequence is raised first, so whoever reads the new phase also reads the new sequence. Two
// calls in a row to one property differ in it, which tells a new call from one that still waits.
void start(EnginePhase now) noexcept {
    record.sequence.fetch_add(1);
    record.phase.store(now);
}

} // namespace

// Braces evaluate their items left to right, so the phase is read first: a reader that finds
// inCall gets details at least as new as that call's.
CallInFlight callInFlight() noexcept {
    return {record.phase.load(),        record.sequence.load(),  record.number.load(),
            record.isWrite.load(),      record.module.load(),    record.property.load(),
            record.propertyName.load(), record.indexName.load(), record.index.load()};
}

void noteCallInFlight(uint32_t callNumber, bool callIsWrite, uint32_t callModule,
                      uint32_t callProperty, const void *payload, uint32_t size) noexcept {
    const PropertyDescription *description = findProperty(callModule, callProperty);
    // The index lies inside the payload, so it is read only when the buffer is there and has the
    // catalogued size.
    const bool indexed = description != nullptr && isIndexed(*description) && payload != nullptr &&
                         size == description->size;
    record.number.store(callNumber);
    record.isWrite.store(callIsWrite);
    record.module.store(callModule);
    record.property.store(callProperty);
    record.propertyName.store(description != nullptr ? description->name : nullptr);
    record.indexName.store(indexed ? indexName(*description) : nullptr);
    // 0 is a real index too; a null indexName marks the call that has none.
    record.index.store(indexed ? indexOfPayload(*description, static_cast<const uint8_t *>(payload))
                               : 0);
    start(EnginePhase::inCall);
}

// Only the phase changes: the number and the details stay, so a later reading can still name the
// last call.
void noteCallAnswered() noexcept {
    record.phase.store(EnginePhase::idle);
}

void noteEngineOpening() noexcept {
    record.number.store(0); // a new session numbers its calls afresh
    start(EnginePhase::opening);
}

void noteEngineClosing() noexcept {
    start(EnginePhase::closing);
}

void noteEngineIdle() noexcept {
    record.phase.store(EnginePhase::idle);
}

void noteEngineClosed() noexcept {
    record.phase.store(EnginePhase::closed);
}

OutportsAudioPropertyAccess WatchedAccess::access() {
    return {reinterpret_cast<uintptr_t>(this), &WatchedAccess::setProperty,
            &WatchedAccess::getProperty};
}

Status WatchedAccess::setProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  const void *value, uint32_t size) {
    WatchedAccess &self = *reinterpret_cast<WatchedAccess *>(context);
    // Reads and writes share one counter: from firstNumber 1, the first call is noted as 1 and
    // number_ is left at 2.
    noteCallInFlight(self.number_++, true, module, property, value, size);
    const Status status = self.next_.setProperty(self.next_.context, module, property, value, size);
    // Whatever the status, a failure included, the call has been answered.
    noteCallAnswered();
    return status;
}

Status WatchedAccess::getProperty(uintptr_t context, uint32_t module, uint32_t property,
                                  void *value, uint32_t size) {
    WatchedAccess &self = *reinterpret_cast<WatchedAccess *>(context);
    noteCallInFlight(self.number_++, false, module, property, value, size);
    const Status status = self.next_.getProperty(self.next_.context, module, property, value, size);
    noteCallAnswered();
    return status;
}

} // namespace refhost
