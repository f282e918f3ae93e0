// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "trace/call_alignment.h"

#include <deque>
#include <map>
#include <tuple>
#include <utility>

#include "catalog/payload_format.h"
#include "catalog/property_catalog.h"

namespace refhost {
namespace {

using Ids = std::vector<uint32_t>;

// A stretch of the edit graph: expected[left, right) against actual[top, bottom).
struct Box {
    ptrdiff_t left;
    ptrdiff_t top;
    ptrdiff_t right;
    ptrdiff_t bottom;

    ptrdiff_t width() const { return right - left; }
    ptrdiff_t height() const { return bottom - top; }
};

struct Point {
    ptrdiff_t x;
    ptrdiff_t y;
};

struct Snake {
    Point start;
    Point finish;
};

// The furthest reaching paths of one direction, by diagonal, -limit to limit.
class Frontier {
  public:
    explicit Frontier(ptrdiff_t limit) : offset_(limit + 1), reach_(2 * (limit + 1) + 1, 0) {}
    ptrdiff_t &operator[](ptrdiff_t diagonal) {
        return reach_[static_cast<size_t>(diagonal + offset_)];
    }

  private:
    ptrdiff_t offset_;
    std::vector<ptrdiff_t> reach_;
};

// Myers' middle snake: the paths from the top left and from the bottom right
// grow one difference at a time until they overlap; the snake where they do
// lies on a shortest path, and splits the box in two with about half the
// differences each. Memory is the two frontiers, O(width + height).
class MiddleSnake {
  public:
    MiddleSnake(const Ids &a, const Ids &b, const Box &box)
        : a_(a), b_(b), box_(box), delta_(box.width() - box.height()),
          limit_((box.width() + box.height() + 1) / 2), forward_(limit_), backward_(limit_) {}

    Snake find() {
        forward_[1] = box_.left;
        backward_[1] = box_.bottom;
        Snake snake{};
        for (ptrdiff_t d = 0; d <= limit_; ++d) {
            if (forwards(d, &snake) || backwards(d, &snake)) {
                return snake;
            }
        }
        return {{box_.left, box_.top}, {box_.right, box_.bottom}}; // not reached
    }

  private:
    bool forwards(ptrdiff_t d, Snake *snake) {
        for (ptrdiff_t k = d; k >= -d; k -= 2) {
            ptrdiff_t x = 0;
            ptrdiff_t px = 0;
            if (k == -d || (k != d && forward_[k - 1] < forward_[k + 1])) {
                px = x = forward_[k + 1];
            } else {
                px = forward_[k - 1];
                x = px + 1;
            }
            ptrdiff_t y = box_.top + (x - box_.left) - k;
            const ptrdiff_t py = (d == 0 || x != px) ? y : y - 1;
            while (x < box_.right && y < box_.bottom && same(x, y)) {
                ++x;
                ++y;
            }
            forward_[k] = x;
            const ptrdiff_t c = k - delta_;
            if (delta_ % 2 != 0 && c >= -(d - 1) && c <= d - 1 && y >= backward_[c]) {
                *snake = {{px, py}, {x, y}};
                return true;
            }
        }
        return false;
    }

    bool backwards(ptrdiff_t d, Snake *snake) {
        for (ptrdiff_t c = d; c >= -d; c -= 2) {
            ptrdiff_t y = 0;
            ptrdiff_t py = 0;
            if (c == -d || (c != d && backward_[c - 1] > backward_[c + 1])) {
                py = y = backward_[c + 1];
            } else {
                py = backward_[c - 1];
                y = py - 1;
            }
            const ptrdiff_t k = c + delta_;
            ptrdiff_t x = box_.left + (y - box_.top) + k;
            const ptrdiff_t px = (d == 0 || y != py) ? x : x + 1;
            while (x > box_.left && y > box_.top && same(x - 1, y - 1)) {
                --x;
                --y;
            }
            backward_[c] = y;
            if (delta_ % 2 == 0 && k >= -d && k <= d && x <= forward_[k]) {
                *snake = {{x, y}, {px, py}};
                return true;
            }
        }
        return false;
    }

    bool same(ptrdiff_t x, ptrdiff_t y) const {
        return a_[static_cast<size_t>(x)] == b_[static_cast<size_t>(y)];
    }

    const Ids &a_;
    const Ids &b_;
    Box box_;
    ptrdiff_t delta_;
    ptrdiff_t limit_;
    Frontier forward_;
    Frontier backward_;
};

class EditScript {
  public:
    EditScript(const Ids &a, const Ids &b) : a_(a), b_(b) {}

    std::vector<AlignedCall> rows(ptrdiff_t right, ptrdiff_t bottom) {
        Point at{0, 0};
        walk({0, 0, right, bottom}, &at);
        return std::move(rows_);
    }

  private:
    // Each half of a box has about half its differences, so the recursion is
    // O(log D) deep; what it writes down goes in order, from the top left.
    void walk(const Box &box, Point *at) {
        if (box.width() == 0 && box.height() == 0) {
            return;
        }
        const Snake snake = MiddleSnake(a_, b_, box).find();
        walk({box.left, box.top, snake.start.x, snake.start.y}, at);
        follow(snake.finish, at);
        walk({snake.finish.x, snake.finish.y, box.right, box.bottom}, at);
    }

    // From at to a point one difference and a diagonal away (or a diagonal
    // only): matched calls where they are the same, a step where they are not.
    void follow(const Point &to, Point *at) {
        while (at->x < to.x || at->y < to.y) {
            const ptrdiff_t across = to.x - at->x;
            const ptrdiff_t down = to.y - at->y;
            if (across > 0 && down > 0 &&
                a_[static_cast<size_t>(at->x)] == b_[static_cast<size_t>(at->y)]) {
                rows_.push_back({Alignment::Matched, static_cast<size_t>(at->x++),
                                 static_cast<size_t>(at->y++)});
            } else if (across >= down && across > 0) {
                rows_.push_back({Alignment::Removed, static_cast<size_t>(at->x++), noCall});
            } else {
                rows_.push_back({Alignment::Inserted, noCall, static_cast<size_t>(at->y++)});
            }
        }
    }

    const Ids &a_;
    const Ids &b_;
    std::vector<AlignedCall> rows_;
};

// The same call, as far as an alignment cares: key, size, payload with its
// addresses hidden, and status.
bool sameCall(const PropertyCall &expected, const PropertyCall &actual) {
    return callKeyOf(expected) == callKeyOf(actual) && expected.size == actual.size &&
           expected.status == actual.status &&
           withoutAddresses(expected.module, expected.property, expected.payload) ==
               withoutAddresses(actual.module, actual.property, actual.payload);
}

// Keys as small numbers, the same number for the same key on either side.
class KeyNumbers {
  public:
    uint32_t of(const PropertyCall &call) {
        const auto found =
            numbers_.emplace(callKeyOf(call), static_cast<uint32_t>(numbers_.size()));
        return found.first->second;
    }

  private:
    std::map<CallKey, uint32_t> numbers_;
};

// A matched pair that differs next to a removed (or inserted) call that is
// the same as its partner: two alignments equally short, and the one that
// pairs the same calls reads right. A property that Apply reads twice (4176)
// is the case.
void preferSameCalls(const std::vector<PropertyCall> &expected,
                     const std::vector<PropertyCall> &actual, std::vector<AlignedCall> *rows) {
    for (size_t i = 0; i + 1 < rows->size(); ++i) {
        AlignedCall &first = (*rows)[i];
        AlignedCall &second = (*rows)[i + 1];
        AlignedCall *matched = first.alignment == Alignment::Matched ? &first : &second;
        AlignedCall *lone = matched == &first ? &second : &first;
        if (matched->alignment != Alignment::Matched ||
            sameCall(expected[matched->expected], actual[matched->actual])) {
            continue;
        }
        if (lone->alignment == Alignment::Removed &&
            sameCall(expected[lone->expected], actual[matched->actual])) {
            std::swap(lone->expected, matched->expected);
        } else if (lone->alignment == Alignment::Inserted &&
                   sameCall(expected[matched->expected], actual[lone->actual])) {
            std::swap(lone->actual, matched->actual);
        } else {
            continue;
        }
        // The rows stay in the order of their side.
        const bool ordered = lone->alignment == Alignment::Removed
                                 ? (lone == &first) == (lone->expected < matched->expected)
                                 : (lone == &first) == (lone->actual < matched->actual);
        if (!ordered) {
            std::swap(first, second);
        }
    }
}

// A removed and an inserted call with the same key and payload are one call
// that moved: shown once, where actual has it.
void findMoves(const std::vector<PropertyCall> &expected, const std::vector<PropertyCall> &actual,
               std::vector<AlignedCall> *rows) {
    using Identity = std::pair<CallKey, Bytes>;
    const auto identity = [](const PropertyCall &call) {
        return Identity(callKeyOf(call),
                        withoutAddresses(call.module, call.property, call.payload));
    };
    std::map<Identity, std::deque<size_t>> removed; // rows of removed calls, in order
    for (size_t i = 0; i < rows->size(); ++i) {
        if ((*rows)[i].alignment == Alignment::Removed) {
            removed[identity(expected[(*rows)[i].expected])].push_back(i);
        }
    }
    if (removed.empty()) {
        return;
    }
    std::vector<bool> taken(rows->size(), false);
    for (AlignedCall &row : *rows) {
        if (row.alignment != Alignment::Inserted) {
            continue;
        }
        const auto found = removed.find(identity(actual[row.actual]));
        if (found == removed.end() || found->second.empty()) {
            continue;
        }
        const size_t from = found->second.front();
        found->second.pop_front();
        taken[from] = true;
        row = {Alignment::Moved, (*rows)[from].expected, row.actual};
    }
    std::vector<AlignedCall> kept;
    kept.reserve(rows->size());
    for (size_t i = 0; i < rows->size(); ++i) {
        if (!taken[i]) {
            kept.push_back((*rows)[i]);
        }
    }
    *rows = std::move(kept);
}

} // namespace

bool CallKey::operator==(const CallKey &other) const {
    return std::tie(isWrite, module, property, indexed, index) ==
           std::tie(other.isWrite, other.module, other.property, other.indexed, other.index);
}

bool CallKey::operator<(const CallKey &other) const {
    return std::tie(isWrite, module, property, indexed, index) <
           std::tie(other.isWrite, other.module, other.property, other.indexed, other.index);
}

CallKey callKeyOf(const PropertyCall &call) {
    CallKey key;
    key.isWrite = call.isWrite;
    key.module = call.module;
    key.property = call.property;
    const PropertyDescription *description = findProperty(call.module, call.property);
    // A failed read carries no payload, and so no index.
    if (description != nullptr && isIndexed(*description) &&
        call.payload.size() == description->size) {
        key.indexed = true;
        key.index = indexOfPayload(*description, call.payload.data());
    }
    return key;
}

std::vector<AlignedCall> alignSequences(const Ids &expected, const Ids &actual) {
    return EditScript(expected, actual)
        .rows(static_cast<ptrdiff_t>(expected.size()), static_cast<ptrdiff_t>(actual.size()));
}

std::vector<AlignedCall> alignCalls(const std::vector<PropertyCall> &expected,
                                    const std::vector<PropertyCall> &actual) {
    // The calls that are the same at both ends are matched first: a shortest
    // alignment by key matches them too, and of two calls with one key, the
    // one that is the same is the partner.
    size_t head = 0;
    while (head < expected.size() && head < actual.size() &&
           sameCall(expected[head], actual[head])) {
        ++head;
    }
    size_t tail = 0;
    while (tail < expected.size() - head && tail < actual.size() - head &&
           sameCall(expected[expected.size() - 1 - tail], actual[actual.size() - 1 - tail])) {
        ++tail;
    }
    KeyNumbers keys;
    Ids expectedKeys;
    Ids actualKeys;
    for (size_t i = head; i < expected.size() - tail; ++i) {
        expectedKeys.push_back(keys.of(expected[i]));
    }
    for (size_t i = head; i < actual.size() - tail; ++i) {
        actualKeys.push_back(keys.of(actual[i]));
    }
    std::vector<AlignedCall> rows;
    rows.reserve(expected.size() + actual.size());
    for (size_t i = 0; i < head; ++i) {
        rows.push_back({Alignment::Matched, i, i});
    }
    for (const AlignedCall &row : alignSequences(expectedKeys, actualKeys)) {
        rows.push_back({row.alignment, row.expected == noCall ? noCall : row.expected + head,
                        row.actual == noCall ? noCall : row.actual + head});
    }
    for (size_t i = tail; i > 0; --i) {
        rows.push_back({Alignment::Matched, expected.size() - i, actual.size() - i});
    }
    preferSameCalls(expected, actual, &rows);
    findMoves(expected, actual, &rows);
    return rows;
}

} // namespace refhost
