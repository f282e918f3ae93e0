// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "files/json_document.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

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

    TrackedIterator(const char *at, const char **furthest) : at_(at), furthest_(furthest) {}
    reference operator*() const { return *at_; }
    TrackedIterator &operator++() {
        ++at_;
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

// Builds the document as nlohmann's own DOM parser does, with the checks a
// plain parse leaves out.
class StrictBuilder {
  public:
    StrictBuilder(const std::string &path, LineCounter *lines, JsonDocument *document)
        : path_(path), lines_(lines), document_(document) {}

    bool null() { return place(nullptr); }
    bool boolean(bool value) { return place(value); }
    bool number_integer(json::number_integer_t value) { return place(value); }
    bool number_unsigned(json::number_unsigned_t value) { return place(value); }
    // The parser hands over an integer too large for 64 bits as a double, and
    // a double too large as infinity: neither is the number the file wrote.
    bool number_float(json::number_float_t value, const std::string &text) {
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
        if (object.contains(name)) {
            refuse("the key " + refhost::quoted(name) + " is given twice");
        }
        key_ = std::move(name);
        document_->lines[pointerOf(key_)] = lines_->lineOfLastByte();
        return true;
    }
    // The parser reports a double too large for one (out_of_range.406) as an
    // error of its own.
    bool parse_error(std::size_t /*position*/, const std::string &token,
                     const nlohmann::detail::exception &error) {
        refuse(error.id == numberOverflow ? "the number " + shortened(token) + " is out of range"
                                          : "not valid JSON");
    }

  private:
    static constexpr int numberOverflow = 406;

    static std::string shortened(const std::string &text) {
        return text.size() <= 20
                   ? text
                   : text.substr(0, 20) + "... (" + std::to_string(text.size()) + " digits)";
    }

    [[noreturn]] void refuse(const std::string &reason) {
        throw Refusal(lineMessage(path_, lines_->lineOfLastByte(), reason));
    }

    std::string pointerOf(const std::string &name) const { return pointers_.back() + "/" + name; }

    // Where the next value goes: the root, the end of an array, or the key
    // just read.
    json *place(json value) {
        if (stack_.empty()) {
            document_->value = std::move(value);
            return &document_->value;
        }
        json &container = *stack_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        json &member = container[key_];
        member = std::move(value);
        return &member;
    }

    bool open(json container) {
        if (stack_.size() >= deepestJsonNesting) {
            refuse("nested deeper than " + std::to_string(deepestJsonNesting) + " levels");
        }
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
        stack_.pop_back();
        pointers_.pop_back();
        return true;
    }

    const std::string &path_;
    LineCounter *lines_;
    JsonDocument *document_;
    std::vector<json *> stack_;
    std::vector<std::string> pointers_;
    std::string key_;
};

} // namespace

size_t JsonDocument::lineOf(const std::string &pointer) const {
    const auto found = lines.find(pointer);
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
    const TrackedIterator first(text.data(), lines.furthest());
    const TrackedIterator last(text.data() + text.size(), lines.furthest());
    json::sax_parse(first, last, &builder, json::input_format_t::json, true);
    return document;
}

} // namespace refhost
