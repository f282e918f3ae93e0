// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// The parser frame: recognise one option, take its values, let its handler
// test and store them, advance the caller's index.
#include <string.h>

#include "host/sdk_routines.h"
#include "parse/option_rules.h"

namespace outports_audio {
namespace {

// Counting stops one past the longest option name, which is longer than any
// keyword too: a text that long equals nothing, and a long argument costs no
// more than a short one.
uint32_t boundedLength(const char *text) {
    uint32_t length = 0;
    while (length <= longestComparedText && text[length] != '\0') {
        ++length;
    }
    return length;
}

// Compares the argument with the names in table order, through the SDK's
// comparison. Only names of the argument's length can be equal as whole
// texts, so only those are visited: the selection is the same.
const OptionRule *findOption(const char *text) {
    const uint32_t length = boundedLength(text);
    if (length > longestComparedText) {
        return nullptr;
    }
    for (uint32_t k = rulesByNameLength.first[length]; k != noRule; k = rulesByNameLength.next[k]) {
        if (ZKCompareAscii(text, optionRules[k].name) != 0) {
            return &optionRules[k];
        }
    }
    return nullptr;
}

uint32_t valuesNeeded(const OptionRule &rule) {
    uint32_t needed = 0;
    for (ValueKind kind : rule.value) {
        if (kind != ValueKind::None && kind != ValueKind::OptionalUnsigned) {
            ++needed;
        }
    }
    return needed;
}

// "-ExtClk" takes the next argument as its frequency unless it starts like
// another option or a path.
bool looksLikeValue(const char *text) {
    switch (text[0]) {
    case '-':
    case '.':
    case '/':
    case '\\':
    case '_':
        return false;
    default:
        return true;
    }
}

// Every value word starts at 0, so that it is defined whatever the
// conversion does; the conversion's own status is not looked at. Keywords
// are compared by their handler, and the optional value of "-ExtClk" is
// converted by its handler straight into the record.
uint32_t convert(ValueKind kind, const char *text) {
    if (kind == ValueKind::Signed) {
        int32_t value = 0;
        (void)ZKasciiToInt32(text, &value);
        return static_cast<uint32_t>(value);
    }
    uint32_t value = 0;
    if (kind == ValueKind::Unsigned) {
        (void)ZKasciiToUInt32(text, &value);
    }
    return value;
}

// Takes the values after argument `at`. Fails on a null text where a value
// is needed; the count has already been checked.
bool takeValues(const OptionRule &rule, uint32_t argc, char *const argv[], uint32_t at,
                OptionValues &values) {
    for (uint32_t k = 0; k < 2 && rule.value[k] != ValueKind::None; ++k) {
        const bool present = argc - at - 1 > k;
        const char *text = present ? argv[at + 1 + k] : nullptr;
        if (rule.value[k] == ValueKind::OptionalUnsigned) {
            if (text == nullptr || !looksLikeValue(text)) {
                break;
            }
        } else if (text == nullptr) {
            return false;
        }
        values.text[k] = text;
        values.word[k] = convert(rule.value[k], text);
        values.taken = k + 1;
    }
    return true;
}

} // namespace

void storeMember(OutportsAudioOptions &options, Member member, uint32_t value) {
    unsigned char *at = reinterpret_cast<unsigned char *>(&options) + member.offset;
    if (member.size == 1) {
        *at = static_cast<unsigned char>(value); // a narrow field takes the low bits
    } else {
        memcpy(at, &value, sizeof value);
    }
}

// As with the names: only keywords of the value's length are compared, in
// list order, so the first equal one is the same as in a full scan.
const Keyword *findKeyword(const char *text, KeywordList keywords) {
    const uint32_t length = boundedLength(text);
    for (uint32_t k = 0; k < keywords.count; ++k) {
        if (keywords.lengths[k] == length && ZKCompareAscii(text, keywords.entries[k].name) != 0) {
            return &keywords.entries[k];
        }
    }
    return nullptr;
}

// A 0/1 value: exactly 0 or 1; 2, 256 or 0xFFFFFFFF are refused, not cut down.
Status storeSwitch(const OptionRule &rule, const OptionValues &values,
                   OutportsAudioOptions &options) {
    if (values.word[0] >= 2) {
        return StatusBadValue;
    }
    storeMember(options, rule.target, values.word[0]);
    setGivenMark(options, rule.mark);
    return StatusOk;
}

Status storeUnchecked(const OptionRule &rule, const OptionValues &values,
                      OutportsAudioOptions &options) {
    storeMember(options, rule.target, values.word[0]);
    setGivenMark(options, rule.mark);
    return StatusOk;
}

Status storeUncheckedPair(const OptionRule &rule, const OptionValues &values,
                          OutportsAudioOptions &options) {
    storeMember(options, rule.target, values.word[0]);
    storeMember(options, rule.second, values.word[1]);
    setGivenMark(options, rule.mark);
    return StatusOk;
}

Status storeKeyword(const OptionRule &rule, const OptionValues &values,
                    OutportsAudioOptions &options) {
    const Keyword *keyword = findKeyword(values.text[0], rule.keywords);
    if (keyword == nullptr) {
        return StatusBadValue;
    }
    storeMember(options, rule.target, keyword->code);
    setGivenMark(options, rule.mark);
    return StatusOk;
}

// A value-less option: its constant goes into its member, and into a second
// one where the rule names one ("-HDMISelect" routes both outputs).
Status storeConstant(const OptionRule &rule, const OptionValues &, OutportsAudioOptions &options) {
    storeMember(options, rule.target, rule.constant);
    if (rule.second.size != 0) {
        storeMember(options, rule.second, rule.constant);
    }
    setGivenMark(options, rule.mark);
    return StatusOk;
}

} // namespace outports_audio

using namespace outports_audio;

extern "C" OUTPORTS_AUDIO_API Status OutportsAudioParseOptions(uint32_t argc, char *const argv[],
                                                               uint32_t *index,
                                                               OutportsAudioOptions *options) {
    if (argv == nullptr || index == nullptr || *index >= argc || argv[*index] == nullptr) {
        return StatusBadValue;
    }
    const uint32_t at = *index;
    const OptionRule *rule = findOption(argv[at]);
    if (rule == nullptr) {
        return StatusUnknownOption;
    }
    // argc - at - 1 arguments follow; written this way the test cannot wrap.
    if (argc - at - 1 < valuesNeeded(*rule) || options == nullptr) {
        return StatusBadValue;
    }
    OptionValues values{};
    if (!takeValues(*rule, argc, argv, at, values)) {
        return StatusBadValue;
    }
    const Status status = rule->handle(*rule, values, *options);
    if (status == StatusOk) {
        *index = at + 1 + values.taken;
    }
    return status;
}
