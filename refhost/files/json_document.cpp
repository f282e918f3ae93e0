// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/json_document.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "common/hex_text.h"
#include "common/refusal.h"
#include "common/text_escape.h"
#include "files/file_reader.h"

namespace refhost {
namespace {

using nlohmann::json;

// A pointer into the text that records how far the parser has read, so that
// each event of the parse knows its line: the parser keeps its position to
// itself.
class TrackedIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    // Copies of an iterator share the one mark behind furthest, so progress is recorded whichever
    // copy the parser advances.
    TrackedIterator(const char *at, const char **furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    TrackedIterator &operator++() {
        ++at_;
        // The mark only moves forward and stands one past the last byte stepped over, so a copy
        // left behind cannot pull it back.
        if (at_ > *furthest_) {
            *furthest_ = at_;
        }
        return *this;
    }
    bool operator==(const TrackedIterator &other) const { return at_ == other.at_; }
    bool operator!=(const TrackedIterator &other) const { return at_ != other.at_; }

  private:
    const char *at_;
    const char **furthest_;
};

// The line of the last byte read so far, counted once however often it is
// asked, since reading only moves forward.
class LineCounter {
  public:
    LineCounter(const std::string &text, size_t firstLine)
        : begin_(text.data()), furthest_(text.data()), counted_(text.data()), line_(firstLine) {}
    const char **furthest() { return &furthest_; }
    const char *begin() const { return begin_; }
    size_t lineOfLastByte() {
        const char *last = furthest_ > begin_ ? furthest_ - 1 : begin_;
        for (; counted_ < last; ++counted_) {
            line_ += *counted_ == '\n' ? 1 : 0;
        }
        return line_;
    }

  private:
    const char *begin_;
    const char *furthest_;
    const char *counted_;
    size_t line_;
};

// Builds the document as nlohmann's own DOM parser does, with the validation a
// plain parse leaves out.
class StrictBuilder {
  public:
    // Keeps the path by reference and the other two as pointers, so all three must outlive the
    // parse. The parser calls the methods below in text order; each one returns true or throws
    // Refusal, so a parse is never stopped by a false.
    StrictBuilder(const std::string &path, LineCounter *lines, JsonDocument *document)
        : path_(path), lines_(lines), document_(document) {}

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(json::number_integer_t value) { return place(value); }
    bool number_unsigned(json::number_unsigned_t value) { return place(value); }
    // The parser hands over an integer too large for 64 bits as a double, and
    // a double too large as infinity: neither is the number the file wrote.
    bool number_float(json::number_float_t value, const std::string &text) {
        // An integer that fits never comes here, so a text without a point or an exponent is one
        // that did not fit: 18446744073709551616, one more than 64 bits hold, is refused rather
        // than rounded. 1e5 is let through, as a floating-point value.
        if (text.find_first_of(".eE") == std::string::npos || !std::isfinite(value)) {
            refuse("the number " + shortened(text) + " is out of range");
        }
        return place(value);
    }
    bool string(std::string &value) { return place(std::move(value)); }
    bool binary(json::binary_t &value) { return place(std::move(value)); }
    bool start_object(std::size_t /*size*/) { return open(json::object()); }
    bool end_object() { return closeContainer(); }
    bool start_array(std::size_t /*size*/) { return open(json::array()); }
    bool end_array() { return closeContainer(); }
    bool key(std::string &name) {
        json &object = *stack_.back();
        // Looked up before the name is stored: place would overwrite the earlier value, and the
        // line map the earlier line, without a word.
        if (object.contains(name)) {
            refuse("the key " + refhost::quoted(name) + " is given twice");
        }
        key_ = std::move(name);
        // A member's line is that of its key, even where its value starts on a later line.
        document_->lines[pointerOf(key_)] = lines_->lineOfLastByte();
        return true;
    }
    // The parser reports a double too large for one (out_of_range.406) as an
    // error of its own.
    bool parse_error(std::size_t /*position*/, const std::string &token,
                     const nlohmann::detail::exception &error) {
        // Throws rather than returning false, so the caller of the parser has no result to check.
        refuse(error.id == numberOverflow ? "the number " + shortened(token) + " is out of range"
                                          : "not valid JSON");
    }

  private:
    static constexpr int numberOverflow = 406;

    static std::string shortened(const std::string &text) {
        // Keeps a very long number from filling the message: one of 25 digits shows its first 20
        // and then "... (25 digits)".
        return text.size() <= 20
                   ? text
                   : text.substr(0, 20) + "... (" + std::to_string(text.size()) + " digits)";
    }

    [[noreturn]] void refuse(const std::string &reason) {
        throw Refusal(lineMessage(path_, lines_->lineOfLastByte(), reason));
    }

    // Names are joined as they stand. SchemaWalk::walk builds its pointers in the same way, and
    // the two must agree for lineOf to find the line.
    std::string pointerOf(const std::string &name) const { return pointers_.back() + "/" + name; }

    // Where the next value goes: the root, the end of an array, or the key
    // just read.
    json *place(json value) {
        // The stack is empty only for the root. The root gets no entry in lines, so lineOf("")
        // falls back to firstLine.
        if (stack_.empty()) {
            document_->value = std::move(value);
            return &document_->value;
        }
        json &container = *stack_.back();
        if (container.is_array()) {
            // The size before push_back is the index of the new element: the first one in
            // "/modules" is recorded as "/modules/0".
            document_->lines[pointers_.back() + "/" + std::to_string(container.size())] =
                lines_->lineOfLastByte();
            // This may move the array's earlier elements in memory. No pointer in stack_ is lost
            // by that: those elements are already closed, and the stack holds only the containers
            // around the new value.
            container.push_back(std::move(value));
            return &container.back();
        }
        json &member = container[key_];
        member = std::move(value);
        return &member;
    }

    bool open(json container) {
        // Checked before the container is placed, so exactly deepestJsonNesting levels are
        // allowed. This also bounds how deep SchemaWalk::walk can recurse.
        if (stack_.size() >= deepestJsonNesting) {
            refuse("nested deeper than " + std::to_string(deepestJsonNesting) + " levels");
        }
        // Worked out before place, which makes the array longer: for the second element of
        // "/modules" the size is 1 here, giving "/modules/1", but would be 2 afterwards.
        const std::string pointer =
            stack_.empty() ? ""
            : stack_.back()->is_array()
                ? pointers_.back() + "/" + std::to_string(stack_.back()->size())
                : pointerOf(key_);
        stack_.push_back(place(std::move(container)));
        pointers_.push_back(pointer);
        return true;
    }

    bool closeContainer() {
        // Both stacks are pushed in open and popped here together, so that the last pointer is
        // always that of the innermost open container.
        stack_.pop_back();
        pointers_.pop_back();
        return true;
    }

    const std::string &path_;
    LineCounter *lines_;
    JsonDocument *document_;
    // The containers still open, outermost first. They point into document_->value, so the
    // document must stay where it is during the parse.
    std::vector<json *> stack_;
    std::vector<std::string> pointers_;
    // The key last read in the innermost object, used by the place or open that follows. Keys of a
    // nested object overwrite it, which is why open saves the full pointer in pointers_.
    std::string key_;
};

using Segments = std::vector<std::string>;

// "/modules/*" as {"modules", "*"}; the root, "", has none.
Segments segmentsOf(const std::string &pointer) {
    Segments segments;
    for (size_t at = pointer.find('/'); at != std::string::npos;) {
        const size_t next = pointer.find('/', at + 1);
        segments.push_back(
            pointer.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    return segments;
}

struct Row {
    Segments segments;
    // Points into the caller's schema, which must outlive the row.
    const JsonMemberRule *rule;
    size_t named; // segments that are not "*"
};

// Whether the first segments of row stand for those of at.
bool leadsTo(const Row &row, const Segments &at, size_t count) {
    // Both lists must have at least count segments; the callers compare the sizes first.
    for (size_t i = 0; i < count; ++i) {
        if (row.segments[i] != "*" && row.segments[i] != at[i]) {
            return false;
        }
    }
    return true;
}

std::string choicesText(const std::vector<std::string> &choices) {
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        // Commas between the choices and "or" before the last: three read as "a", "b" or "c", and
        // a single one stands alone.
        text += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + quoted(choices[i]);
    }
    return text;
}

std::string expectedText(const JsonMemberRule &rule) {
    // The rule's own wording, where it has one, goes before the wording made from its type.
    if (!rule.expected.empty()) {
        return rule.expected;
    }
    switch (rule.type) {
    case JsonType::Object:
        return "an object";
    case JsonType::Array:
        return "an array";
    case JsonType::Text:
        return rule.choices.empty() ? "a text" : choicesText(rule.choices);
    case JsonType::HexBytes:
        return "a text of hex byte pairs";
    case JsonType::Boolean:
        return "true or false";
    case JsonType::Number:
        return "a whole number from " + std::to_string(rule.least) + " to " +
               std::to_string(rule.most);
    }
    return "";
}

bool holdsType(const JsonMemberRule &rule, const json &value) {
    switch (rule.type) {
    case JsonType::Object:
        return value.is_object();
    case JsonType::Array:
        return value.is_array();
    case JsonType::Text:
        // With no choices listed, any text will do; otherwise it must equal one of them exactly.
        return value.is_string() &&
               (rule.choices.empty() || std::find(rule.choices.begin(), rule.choices.end(),
                                                  value.get<std::string>()) != rule.choices.end());
    case JsonType::HexBytes: {
        // Decoded only to learn whether the text is valid hex; the bytes are dropped.
        Bytes bytes;
        return value.is_string() && bytesFromHex(value.get<std::string>(), &bytes);
    }
    case JsonType::Boolean:
        return value.is_boolean();
    case JsonType::Number:
        // A negative number is number_integer, and 4.0 is number_float: neither
        // is taken for the whole number it may equal.
        return value.is_number_unsigned() && value.get<uint64_t>() >= rule.least &&
               value.get<uint64_t>() <= rule.most;
    }
    return false;
}

// One walk of a document against a schema, from the root down, in key order.
class SchemaWalk {
  public:
    SchemaWalk(const JsonDocument &document, const JsonSchema &schema, const std::string &path)
        : document_(document), path_(path) {
        for (const JsonMemberRule &rule : schema) {
            const Segments segments = segmentsOf(rule.member);
            const auto named = static_cast<size_t>(
                std::count_if(segments.begin(), segments.end(),
                              [](const std::string &segment) { return segment != "*"; }));
            rows_.push_back({segments, &rule, named});
        }
    }

    // at and pointer are the same place in two forms: segments to match rows with, and text for
    // messages and line lookups. Each step into a member pushes one segment and pops it again, so
    // at is unchanged on return.
    void walk(const json &value, Segments *at, const std::string &pointer) {
        const JsonMemberRule *rule = ruleAt(*at);
        if (rule != nullptr) {
            check(*rule, value, pointer);
        }
        // Parts of the document that no row reaches are passed over without a complaint;
        // unknownMembers finds such members at the top level.
        if (!value.is_structured() || !hasRowsBelow(*at)) {
            return;
        }
        if (value.is_object()) {
            for (const auto &[key, member] : value.items()) {
                at->push_back(key);
                walk(member, at, pointer + "/" + key);
                at->pop_back();
            }
            // After the members, so in one object a wrong value is reported before a missing one.
            checkRequired(value, *at, pointer);
        } else {
            for (size_t i = 0; i < value.size(); ++i) {
                // An index is matched as text, so "*" in a row stands for every element and "0"
                // for the first alone.
                at->push_back(std::to_string(i));
                walk(value[i], at, pointer + "/" + std::to_string(i));
                at->pop_back();
            }
        }
    }

  private:
    [[noreturn]] void refuse(const std::string &pointer, const std::string &why) const {
        // The pointer holds keys from the file, so it is escaped for display, while the line is
        // looked up with the raw form.
        throw Refusal(lineMessage(path_, document_.lineOf(pointer), escaped(pointer) + ": " + why));
    }

    // The row for at: of those whose segments stand for it, the one with the
    // most named segments, the first of them in the table.
    const JsonMemberRule *ruleAt(const Segments &at) const {
        const Row *best = nullptr;
        for (const Row &row : rows_) {
            if (row.segments.size() == at.size() && leadsTo(row, at, at.size()) &&
                (best == nullptr || row.named > best->named)) {
                best = &row;
            }
        }
        return best == nullptr ? nullptr : best->rule;
    }

    bool hasRowsBelow(const Segments &at) const {
        // For the root, at is empty, so every row with at least one segment counts.
        return std::any_of(rows_.begin(), rows_.end(), [&at](const Row &row) {
            return row.segments.size() > at.size() && leadsTo(row, at, at.size());
        });
    }

    void check(const JsonMemberRule &rule, const json &value, const std::string &pointer) const {
        if (!holdsType(rule, value)) {
            refuse(pointer, "expected " + expectedText(rule));
        }
        // keys has two uses: when it is not empty, the object's keys must be numbers, and it is
        // also the wording after "not" in the refusal.
        if (rule.type != JsonType::Object || rule.keys.empty()) {
            return;
        }
        for (const auto &item : value.items()) {
            // Only whether the key is a number matters here; its value is not used.
            uint32_t number = 0;
            if (!numberOfKey(item.key(), &number)) {
                refuse(pointer + "/" + item.key(), "not " + rule.keys);
            }
        }
    }

    // The required members that object, at at, lacks: named by the row, on
    // the line of the object.
    void checkRequired(const json &object, const Segments &at, const std::string &pointer) const {
        for (const Row &row : rows_) {
            const JsonMemberRule &rule = *row.rule;
            if (rule.required && row.segments.size() == at.size() + 1 &&
                row.segments.back() != "*" && leadsTo(row, at, at.size()) &&
                !object.contains(row.segments.back())) {
                // Not through refuse: that would look up the line of the missing member, which has
                // none, and so report firstLine instead of the object's line.
                throw Refusal(lineMessage(path_, document_.lineOf(pointer),
                                          escaped(pointer + "/" + row.segments.back()) +
                                              ": missing; expected " + expectedText(rule)));
            }
        }
    }

    // The document and the path are held by reference, so a walk must not outlive checkMembers'
    // arguments.
    const JsonDocument &document_;
    const std::string &path_;
    std::vector<Row> rows_;
};

JsonMemberRule rowOf(const std::string &member, JsonType type, bool required) {
    JsonMemberRule rule;
    rule.member = member;
    rule.type = type;
    rule.required = required;
    return rule;
}

} // namespace

JsonMemberRule objectMember(const std::string &member, bool required, const std::string &keys,
                            const std::string &expected) {
    // An empty keys leaves the object's keys unchecked, and an empty expected leaves the wording
    // to expectedText.
    JsonMemberRule rule = rowOf(member, JsonType::Object, required);
    rule.keys = keys;
    rule.expected = expected;
    return rule;
}

JsonMemberRule arrayMember(const std::string &member, bool required) {
    return rowOf(member, JsonType::Array, required);
}

JsonMemberRule textMember(const std::string &member, bool required,
                          std::vector<std::string> choices) {
    JsonMemberRule rule = rowOf(member, JsonType::Text, required);
    rule.choices = std::move(choices);
    return rule;
}

JsonMemberRule hexBytesMember(const std::string &member, bool required) {
    return rowOf(member, JsonType::HexBytes, required);
}

JsonMemberRule booleanMember(const std::string &member, bool required) {
    return rowOf(member, JsonType::Boolean, required);
}

JsonMemberRule numberMember(const std::string &member, uint64_t least, uint64_t most,
                            bool required) {
    JsonMemberRule rule = rowOf(member, JsonType::Number, required);
    // Both bounds are allowed values: from 1 to 16 takes 1 and 16 and refuses 0 and 17.
    rule.least = least;
    rule.most = most;
    return rule;
}

void checkMembers(const JsonDocument &document, const JsonSchema &schema, const std::string &path) {
    // Checked here, whatever the schema says of the root, so that the walk starts from an object.
    // Throws at the first problem found, so a document with several shows one at a time.
    if (!document.value.is_object()) {
        throw Refusal(lineMessage(path, document.firstLine, "not a JSON object"));
    }
    Segments at;
    SchemaWalk(document, schema, path).walk(document.value, &at, "");
}

std::vector<std::string> unknownMembers(const JsonDocument &document, const JsonSchema &schema) {
    std::vector<std::string> unknown;
    // Unlike checkMembers, this does not throw for a root that is not an object; it has no members
    // to list.
    if (!document.value.is_object()) {
        return unknown;
    }
    for (const auto &item : document.value.items()) {
        const bool known = std::any_of(schema.begin(), schema.end(), [&item](const auto &rule) {
            const Segments segments = segmentsOf(rule.member);
            return !segments.empty() && (segments[0] == "*" || segments[0] == item.key());
        });
        if (!known) {
            unknown.push_back(item.key());
        }
    }
    return unknown;
}

bool numberOfKey(const std::string &key, uint32_t *number) {
    // Digits only, since stoull would also take leading spaces or a sign. Ten digits are the
    // length of 4294967295, the largest value, and cannot overflow stoull. No leading zero, so
    // that each number has one spelling: "0" passes, "07" does not.
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != key.npos ||
        (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    const unsigned long long value = std::stoull(key);
    // Ten digits can still be too many: 4294967296 is refused here. On false, *number is left as
    // it was.
    if (value > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

size_t JsonDocument::lineOf(const std::string &pointer) const {
    const auto found = lines.find(pointer);
    // A pointer without a recorded line, such as the root's, gets the line the text starts on.
    return found == lines.end() ? firstLine : found->second;
}

JsonDocument loadJson(const std::string &text, const std::string &path, size_t firstLine) {
    JsonDocument document;
    document.firstLine = firstLine;
    LineCounter lines(text, firstLine);
    // The parser takes a NUL for the end of the text and ignores what follows.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        *lines.furthest() = text.data() + nul + 1;
        throw Refusal(
            lineMessage(path, lines.lineOfLastByte(), "a NUL byte, which no JSON text holds"));
    }
    StrictBuilder builder(path, &lines, &document);
    // Both iterators share the mark in lines, but only the first is advanced; the last just marks
    // the end. The builder asks lines for the line of each event while the parse runs.
    const TrackedIterator first(text.data(), lines.furthest());
    const TrackedIterator last(text.data() + text.size(), lines.furthest());
    // The last argument makes anything but white space after the root value an error. The result
    // needs no check, because the builder throws on every failure.
    json::sax_parse(first, last, &builder, json::input_format_t::json, true);
    return document;
}

} // namespace refhost
