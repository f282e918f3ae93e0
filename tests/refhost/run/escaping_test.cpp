// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Text from outside is always escaped: control bytes and malformed UTF-8 in
// an argument, a file name, an option file, a state or golden file, a
// backend's texts or the loader's messages are sent through every action and
// every message that echoes them, and nothing of them reaches standard output
// or standard error as a control or as malformed UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "backend_files.h"
#include "harness/run_tool.h"

namespace {

using Args = std::vector<std::string>;
using nlohmann::json;

// One text to send through the tool, with the form expected back. Each row writes out the expected
// form by hand, so the tool's escaper is compared with a fixed string and not with a second
// escaper in this test.
struct OutsideText {
    const char *name;
    // The texts in the table hold no zero byte, no slash and no newline, so each can be part of an
    // argument, of a file name on Linux or of one line in an option file. OverlongSlash is the
    // bytes C0 AF, neither of which is the slash byte 2F. A new row has to keep to this, or the
    // places that build paths and lines from it break.
    std::string text;
    // The carriage return has a short form here, \r, while the bell and the backspace are given in
    // hex, as \x07 and \x08. Malformed bytes are given one by one in hex, and the printable
    // characters around them stay as they are.
    std::string shown; // as the tool's escaper shows it
};

// Controls, C1 controls, and each kind of malformed UTF-8. A literal is split
// where a hex escape would otherwise take the next character.
const std::vector<OutsideText> outsideTexts = {
    {"Escape", "\x1b[31m", "\\x1b[31m"},
    {"Bell", "\a", "\\x07"},
    {"CarriageReturn", "\rover", "\\rover"},
    {"Backspace", "\b", "\\x08"},
    {"Delete", "\x7f", "\\x7f"},
    {"C1CsiInUtf8",
     "\xc2\x9b"
     "2J",
     "\\xc2\\x9b2J"},
    {"C1CsiAsAByte",
     "\x9b"
     "2J",
     "\\x9b2J"},
    {"LeadByteF5", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    {"LeadByteF6", "\xf6\x9b\x9b", "\\xf6\\x9b\\x9b"},
    {"LeadByteF7", "\xf7\xbf\xbf\xbf", "\\xf7\\xbf\\xbf\\xbf"},
    {"LeadByteFF", "\xff", "\\xff"},
    {"OverlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
    {"OverlongInThreeBytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"OverlongInFourBytes", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
    {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"PastU10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"CutShortAtTheEnd", "\xe2\x82", "\\xe2\\x82"},
    {"CutShortBeforeText",
     "\xf0\x9f\x8e"
     "x",
     "\\xf0\\x9f\\x8ex"},
    {"LoneContinuation", "\x80", "\\x80"},
};

// The length of the well-formed UTF-8 sequence at text[at], 0 for none:
// no overlong form, no surrogate, nothing past U+10FFFF. C1 controls count as
// well formed here; firstRawByte looks for them itself.
size_t sequenceAt(const std::string &text, size_t at, uint32_t *code) {
    // The cast comes first because char may be signed: 0x9B would then be negative and fail every
    // comparison below.
    const auto byte = static_cast<uint8_t>(text[at]);
    // The lead byte gives the length. ASCII and continuation bytes (0x80 to 0xBF) both give 0, so
    // a caller has to deal with ASCII before it asks here.
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    // Lead bytes from 0xF5 up could only start code points past U+10FFFF. The size test must come
    // before the loop, which reads up to text[at + length - 1]: for E2 82 at the end of a text,
    // length is 3 with two bytes left, so the answer is 0.
    if (length == 0 || byte > 0xF4 || at + length > text.size()) {
        return 0;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. C2 9B starts with 0x02, and the loop makes it 0x02 << 6 | 0x1B, which is 0x9B.
    uint32_t value = byte & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[at + i]);
        // A continuation byte has 10 as its top bits. In F0 9F 8E x the length fits, but x is 0x78
        // and fails here.
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length itself; the entries
    // for 0 and 1 only fill the places before it.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below 0x80, and is overlong; E0 80 AF gives the same 0x2F, below
    // 0x800. ED A0 80 gives 0xD800, the first surrogate, and F4 90 80 80 gives 0x110000, one past
    // the last code point. *code is written only after this test, so a refused sequence leaves the
    // caller's value as it was.
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *code = value;
    return length;
}

// Control bytes below 0x80 pass, since they are valid UTF-8; only the encoding is judged here, and
// firstRawByte judges what a terminal would do with it. An empty text is well formed.
bool wellFormedUtf8(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        // ASCII is stepped over without sequenceAt, which answers 0 for it and would make plain
        // text look malformed.
        const size_t length =
            static_cast<uint8_t>(text[at]) < 0x80 ? 1 : sequenceAt(text, at, &code);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// Where text would reach a terminal as something other than text: a control
// byte other than the newline that ends a line, DEL, a C1 control, or a byte
// of malformed UTF-8. npos when nowhere.
size_t firstRawByte(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<uint8_t>(text[at]);
        // Tab and carriage return are not let through: of the controls, only the newline passes.
        if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) {
            ++at;
            continue;
        }
        uint32_t code = 0;
        // A byte below 0x80 that gets this far is a control or DEL, so it is given length 0 and
        // reported at once. Other bytes have to start a whole sequence.
        const size_t length = byte < 0x80 ? 0 : sequenceAt(text, at, &code);
        // C2 9B is well formed, but its code 0x9B lies in the C1 range, so its first byte is
        // reported. When length is 0, code is still 0 and the second half does not matter.
        if (length == 0 || (code >= 0x80 && code <= 0x9F)) {
            return at;
        }
        // The whole sequence is skipped, since its continuation bytes would each look like a lone
        // one if they were examined by themselves.
        at += length;
    }
    return std::string::npos;
}

// The example backend logs every byte that is not printable ASCII as \xHH.
std::string shownByTheExample(const std::string &text) {
    std::string shown;
    for (const char c : text) {
        // Without the cast a negative char would be widened with its sign, and the hex would come
        // out as ffffff9b in place of 9b.
        const auto byte = static_cast<uint8_t>(c);
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        // The backslash and the double quote are printable but are escaped too. There are no short
        // forms: a carriage return comes out as \x0d, where the tool's own escaper gives \r, which
        // is why the two need separate expectations.
        shown += byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"' ? std::string(1, c)
                                                                      : std::string(escape);
    }
    return shown;
}

// A JSON string of text, where JSON can hold it (escapes for the C0
// controls); else the bytes as they are, which the loader refuses.
std::string jsonString(const std::string &text) {
    return wellFormedUtf8(text) ? json(text).dump() : "\"" + text + "\"";
}

// How the run shows the text.
enum class Echo {
    // Looked for in both streams together, so a row need not say which of them carries the
    // message.
    Escaped,   // as the tool's escaper shows it
    InJson,    // in a member of the JSON output, as it is (where JSON holds it) or escaped
    ByExample, // as the example backend logs it
    // Also used where the text is shown in a form that no other value describes. The exit status
    // and the search for raw bytes still apply.
    Not,       // the message does not repeat it (damage found before it is read)
};

// One run of the tool and what is expected of it. The last two members have defaults, so a row
// gives them only when it needs the test seams build.
struct Case {
    Args args;
    // In this table 2 goes with input that is refused, 1 with a failed Apply, a difference or a
    // failed check, and 3 with a save or a close that fails.
    int exitStatus;
    Echo echo;
    bool testSeams = false; // the tool built with the test seams
    std::vector<std::string> environment = {};
};

// Where the text goes: a case for one outside text, in a scratch folder.
struct Place {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char *name;
    // Called inside the test, once for each outside text. It may write files to the scratch folder
    // and run the tool to obtain a golden trace before it returns the case to run.
    std::function<Case(const OutsideText &outside, const ScratchFolder &scratch)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Place;
// otherwise a failure would print the parameter as raw bytes.
void PrintTo(const Place &place, std::ostream *os) {
    *os << place.name;
}

std::string goldenOf(const Args &args) {
    return runTool(joined({"--json"}, args)).out;
}

// The golden trace of -ltrt with its "madeBy" member edited: replace what
// follows "madeBy":{ with edited.
std::string goldenWithMadeBy(const std::string &edited) {
    // The edit goes in front of the members already in "madeBy", none of which is removed, and the
    // added comma joins it to them. With "later":1 the text becomes "madeBy":{"later":1, followed
    // by the old members. Only the first match is edited.
    std::string text = goldenOf({"-ltrt"});
    const std::string from = "\"madeBy\":{";
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), from + edited + ",");
}

// A case for a file's member: refused as no JSON when the text is no UTF-8
// and the file cannot hold it, without a word of it.
Case fileCase(const OutsideText &outside, Args args, int exitStatus, Echo echo) {
    // Only one branch of the conditional is evaluated, so args is moved from once. A malformed
    // text replaces the caller's status and echo with 2 and Not, as the file is refused before its
    // members are looked at.
    return wellFormedUtf8(outside.text) ? Case{std::move(args), exitStatus, echo}
                                        : Case{std::move(args), 2, Echo::Not};
}

// The lambdas run when a test calls make, not when this table is built, so no file is written and
// no tool started during static initialisation. A text in a file's name uses Case directly, since
// any bytes will do there; a text inside a JSON file mostly goes through fileCase.
const std::vector<Place> places = {
    // Apply's command line.
    {"AnUnknownOption", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"-x" + o.text}, 2, Echo::Escaped};
     }},
    {"AHostOptionAfterTheDoubleDash", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--", "--engine=" + o.text}, 2, Echo::Escaped};
     }},
    {"ALibraryOptionsRefusedValue", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"-SPDIF", o.text}, 2, Echo::Escaped};
     }},
    {"ALibraryOptionsValueThatIsNoNumber", [](const OutsideText &o, const ScratchFolder &) {
         // The leading 1 makes the value start as a number, so that the outside text is what
         // spoils it.
         return Case{{"-MutePCM", "1" + o.text}, 2, Echo::Escaped};
     }},
    {"ALibraryOptionsSecondValue", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"-Mute", "12", o.text}, 2, Echo::Escaped};
     }},
    {"TheEngine", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--engine", o.text, "-ltrt"}, 2, Echo::Escaped};
     }},
    {"FailsProperty", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--fail", o.text, "-ltrt"}, 2, Echo::Escaped};
     }},
    {"FailsDirection", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--fail", "4217:" + o.text, "-ltrt"}, 2, Echo::Escaped};
     }},
    {"FailsStatus", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--fail", "4217=" + o.text, "-ltrt"}, 2, Echo::Escaped};
     }},
    {"AFileNameThatLooksLikeAnOption", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--state", "-" + o.text, "-ltrt"}, 2, Echo::Escaped};
     }},
    // --state.
    {"AStateFileInAMissingFolder", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--state", s.path("none" + o.text + "/state.json"), "-ltrt"}, 2,
                     Echo::Escaped};
     }},
    {"AStateFileWhoseLockPathIsAFolder", [](const OutsideText &o, const ScratchFolder &s) {
         // A folder in the lock's place cannot be opened as a file to write, so the lock fails
         // before the state is touched.
         mkdir(s.path("state" + o.text + ".lock").c_str(), 0700);
         return Case{{"--state", s.path("state" + o.text), "-ltrt"}, 2, Echo::Escaped};
     }},
    {"AStateFileWhoseSaveFails", [](const OutsideText &o, const ScratchFolder &s) {
         // The failing save is requested through the environment of the test seams build. Status
         // 3, not 2: the options were accepted and the failure came at the save.
         return Case{{"--state", s.path("state" + o.text), "-ltrt"}, 3, Echo::Escaped, true,
                     {"OUTPORTS_AUDIO_TEST_SAVE=full"}};
     }},
    {"AStateFileWhoseSaveFailsInJson", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--json", "--state", s.path("state" + o.text), "-ltrt"}, 3, Echo::InJson,
                     true, {"OUTPORTS_AUDIO_TEST_SAVE=full"}};
     }},
    // A damaged file is named before the line of its damage.
    {"AStateFilesNameBeforeItsLine", [](const OutsideText &o, const ScratchFolder &s) {
         // The JSON is valid but "modules" is a number where an object belongs. The outside text
         // is only in the file's name, so malformed texts reach the message here as well.
         writeFile(s.path("state" + o.text + ".json"), "{\"modules\": 1}\n");
         return Case{{"--state", s.path("state" + o.text + ".json"), "-ltrt"}, 2, Echo::Escaped};
     }},
    {"AStateFilesModuleKey", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("state.json"), "{\"modules\": {" + jsonString(o.text) + ": {}}}");
         return fileCase(o, {"--state", s.path("state.json"), "-ltrt"}, 2, Echo::Escaped);
     }},
    {"AStateFilesPropertyKey", [](const OutsideText &o, const ScratchFolder &s) {
         // Putting the ASCII digit 1 before the text does not change whether it is well formed, so
         // fileCase, which looks at the text alone, decides the same way as jsonString does here.
         writeFile(s.path("state.json"),
                   "{\"modules\": {\"27\": {" + jsonString("1" + o.text) + ": \"00\"}}}");
         return fileCase(o, {"--state", s.path("state.json"), "-ltrt"}, 2, Echo::Escaped);
     }},
    {"AStateFilesMemberOfANewerTool", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("state.json"), "{\"modules\": {}, " + jsonString(o.text) + ": 1}");
         return fileCase(o, {"--state", s.path("state.json"), "-ltrt"}, 2, Echo::Escaped);
     }},
    // --backend, and the backend's own texts.
    {"ABackendThatIsNoFile", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--backend", s.path("backend" + o.text), "-ltrt"}, 2, Echo::Escaped};
     }},
    {"ABackendThatDoesNotLoadWithTheLoadersMessage",
     [](const OutsideText &o, const ScratchFolder &s) {
         // The file exists but is no shared object, so the refusal comes from the dynamic loader,
         // whose message has the path in it.
         writeFile(s.path("backend" + o.text + ".so"), "no shared object");
         return Case{{"--backend", s.path("backend" + o.text + ".so"), "-ltrt"}, 2,
                     Echo::Escaped};
     }},
    {"ABackendsFailureTextOnOpen", [](const OutsideText &o, const ScratchFolder &) {
         // openSession copies the text into its failure buffer and returns StatusBadValue, so the
         // run is refused with 2 before any write.
         return Case{{"--backend", std::string(escapingBackend) + ":refuse:" + o.text, "-ltrt"}, 2,
                     Echo::Escaped};
     }},
    {"ABackendsNameInAFailedApply", [](const OutsideText &o, const ScratchFolder &) {
         // Any name other than the backend's default makes setProperty refuse every write, so this
         // Apply fails with 1 and its message has a name to show.
         return Case{{"--backend", std::string(escapingBackend) + ":name:" + o.text, "-ltrt"}, 1,
                     Echo::Escaped};
     }},
    {"ABackendsNameInAFailedApplyInJson", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--json", "--backend", std::string(escapingBackend) + ":name:" + o.text,
                      "-ltrt"},
                     1, Echo::InJson};
     }},
    {"ABackendsNameInAFailedVerify", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--verify", "--backend", std::string(escapingBackend) + ":name:" + o.text,
                      "-ltrt"},
                     1, Echo::Escaped};
     }},
    {"ABackendsFailureTextOnClose", [](const OutsideText &o, const ScratchFolder &) {
         // The name keeps its default here, so the writes succeed and the close alone fails, which
         // gives 3.
         return Case{{"--backend", std::string(escapingBackend) + ":close:" + o.text, "-ltrt"}, 3,
                     Echo::Escaped};
     }},
    {"ABackendsFailureTextOnCloseAfterGet", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--get", "4176", "--backend",
                      std::string(escapingBackend) + ":close:" + o.text},
                     3, Echo::Escaped};
     }},
    {"TheExampleBackendsLog", [](const OutsideText &o, const ScratchFolder &) {
         // Two backends are nested: the example backend takes the path of the escaping one and
         // hands on the rest as its argument. The inner one refuses the writes, hence status 1,
         // and the name is looked for in the example's own log format.
         return Case{{"--backend",
                      std::string(exampleBackend) + ":" + escapingBackend + ":name:" + o.text,
                      "-ltrt"},
                     1, Echo::ByExample};
     }},
    {"TheExampleBackendsInnerBackendThatDoesNotLoad",
     [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--backend", std::string(exampleBackend) + ":" + s.path("inner" + o.text),
                      "-ltrt"},
                     2, Echo::Escaped};
     }},
    // --expect, and the golden file's texts.
    {"AGoldenFileThatIsMissing", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--expect", s.path("golden" + o.text), "-ltrt"}, 2, Echo::Escaped};
     }},
    {"AGoldenFilesNameInTheComparison", [](const OutsideText &o, const ScratchFolder &s) {
         // The golden trace is of -ltrt and the run is of -SPDIF c, so the comparison differs and
         // has to name the file.
         writeFile(s.path("golden" + o.text), goldenOf({"-ltrt"}));
         return Case{{"--expect", s.path("golden" + o.text), "-SPDIF", "c"}, 1, Echo::Escaped};
     }},
    {"AGoldenFilesNameInTheJsonComparison", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden" + o.text), goldenOf({"-ltrt"}));
         return Case{{"--json", "--expect", s.path("golden" + o.text), "-SPDIF", "c"}, 1,
                     Echo::InJson};
     }},
    // --compare: the names of the files and of a recording's Applies.
    {"AComparedFilesNameInTheFleetLine", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("g.jsonl"), goldenOf({"-ltrt"}));
         writeFile(s.path("r" + o.text), goldenOf({"-SPDIF", "c"}));
         return Case{{"--compare", s.path("g.jsonl"), s.path("r" + o.text), s.path("g.jsonl")},
                     1,
                     Echo::Escaped};
     }},
    {"AComparedFilesNameInJson", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("g.jsonl"), goldenOf({"-ltrt"}));
         writeFile(s.path("r" + o.text), goldenOf({"-SPDIF", "c"}));
         return Case{{"--json", "--compare", s.path("g.jsonl"), s.path("r" + o.text)}, 1,
                     Echo::InJson};
     }},
    {"ARecordingsApplyName", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("g.jsonl"), goldenOf({"-ltrt"}));
         // Each line with the name as its "apply", as the recorder names an Apply.
         std::string recording;
         std::istringstream lines(goldenOf({"-SPDIF", "c"}));
         for (std::string line; std::getline(lines, line);) {
             // substr(1) drops the line's opening brace, and the new member goes in its place:
             // {"a":1} becomes {"apply":"NAME","a":1}.
             recording += "{\"apply\":" + jsonString(o.text) + "," + line.substr(1) + "\n";
         }
         writeFile(s.path("r.jsonl"), recording);
         // Two files, so that the file's line names the Apply that differs.
         return fileCase(o, {"--compare", s.path("g.jsonl"), s.path("r.jsonl"), s.path("g.jsonl")},
                         1, Echo::Escaped);
     }},
    {"AGoldenFilesMadeByText", [](const OutsideText &o, const ScratchFolder &s) {
         // The options are the golden's own, so the traces agree and the status is 0 in spite of
         // the added member: "madeBy" is reported but does not count as a difference.
         writeFile(s.path("golden.jsonl"), goldenWithMadeBy("\"later\":" + jsonString(o.text)));
         return fileCase(o, {"--expect", s.path("golden.jsonl"), "-ltrt"}, 0, Echo::Escaped);
     }},
    {"AGoldenFilesMadeByTextInJson", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden.jsonl"), goldenWithMadeBy("\"later\":" + jsonString(o.text)));
         return fileCase(o, {"--json", "--expect", s.path("golden.jsonl"), "-ltrt"}, 0,
                         Echo::InJson);
     }},
    // Shown as JSON in ASCII alone, \u escapes and all.
    {"AGoldenFilesMadeByObject", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden.jsonl"),
                   goldenWithMadeBy("\"later\":{\"a\":[" + jsonString(o.text) + "]}"));
         return fileCase(o, {"--expect", s.path("golden.jsonl"), "-ltrt"}, 0, Echo::Not);
     }},
    {"AGoldenFilesMadeByMemberName", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden.jsonl"), goldenWithMadeBy(jsonString(o.text) + ":1"));
         return fileCase(o, {"--expect", s.path("golden.jsonl"), "-ltrt"}, 0, Echo::Escaped);
     }},
    {"AGoldenFilesMadeByLibraryOption", [](const OutsideText &o, const ScratchFolder &s) {
         std::string text = goldenOf({"-ltrt"});
         const std::string from = "\"libraryOptions\":[\"-ltrt\"]";
         // The member must be found exactly as written above. If it were not, find would give npos
         // and replace would throw std::out_of_range, so the test fails instead of going on with
         // an unedited trace.
         text.replace(text.find(from), from.size(),
                      "\"libraryOptions\":[\"-ltrt\"," + jsonString(o.text) + "]");
         writeFile(s.path("golden.jsonl"), text);
         return fileCase(o, {"--expect", s.path("golden.jsonl"), "-ltrt"}, 0, Echo::Escaped);
     }},
    {"AGoldenFilesKeyGivenTwice", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden.jsonl"), "{" + jsonString(o.text) + ": 1, " +
                                               jsonString(o.text) + ": 2}\n");
         return fileCase(o, {"--expect", s.path("golden.jsonl"), "-ltrt"}, 2, Echo::Escaped);
     }},
    {"AGoldenFilesType", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("golden.jsonl"), "{\"type\": " + jsonString(o.text) + "}\n");
         // Case and not fileCase: well-formed and malformed texts end alike here, with status 2
         // and no echo.
         return Case{{"--expect", s.path("golden.jsonl"), "-ltrt"}, 2, Echo::Not};
     }},
    // The actions that read.
    {"AStateFileToShowThatIsMissing", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--show-state", s.path("state" + o.text)}, 2, Echo::Escaped};
     }},
    {"AStateFileToShowWithAModuleKey", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("state.json"), "{\"modules\": {" + jsonString(o.text) + ": {}}}");
         return fileCase(o, {"--show-state", s.path("state.json")}, 2, Echo::Escaped);
     }},
    {"AStateFileToGetFromThatIsMissing", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"--get", "4176", "--state", s.path("state" + o.text)}, 2, Echo::Escaped};
     }},
    {"AStateFileToDumpWithAModuleKey", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("state.json"), "{\"modules\": {" + jsonString(o.text) + ": {}}}");
         return fileCase(o, {"--dump", "--state", s.path("state.json")}, 2, Echo::Escaped);
     }},
    {"TheGetProperty", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--get", o.text}, 2, Echo::Escaped};
     }},
    {"TheGetIndex", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--get", "4193:" + o.text}, 2, Echo::Escaped};
     }},
    {"TheDumpsEngine", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--dump", "--engine", o.text}, 2, Echo::Escaped};
     }},
    {"TheListOfPropertiesEngine", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--list-properties", "--engine", o.text}, 2, Echo::Escaped};
     }},
    {"TheSpeakersWithAnUnknownOption", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--speakers", "-x" + o.text}, 2, Echo::Escaped};
     }},
    {"TheHelpWithAnUnknownOption", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--help", "-x" + o.text}, 2, Echo::Escaped};
     }},
    {"TheVersionWithAnUnknownOption", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--version", "-x" + o.text}, 2, Echo::Escaped};
     }},
    // --check-backend.
    {"ABackendToCheckThatIsNoFile", [](const OutsideText &o, const ScratchFolder &s) {
         // The status is 1, where a missing file given to --backend ends with 2.
         return Case{{"--check-backend", s.path("backend" + o.text)}, 1, Echo::Escaped};
     }},
    {"ABackendToCheckThatDoesNotLoad", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("backend" + o.text + ".so"), "no shared object");
         return Case{{"--check-backend", s.path("backend" + o.text + ".so")}, 1, Echo::Escaped};
     }},
    {"ABackendToChecksArgument", [](const OutsideText &o, const ScratchFolder &) {
         // --verbose: the finding that names the argument is an ok one.
         return Case{{"--check-backend", std::string(checkBackend) + ":" + o.text, "--verbose"}, 0,
                     Echo::Escaped};
     }},
    {"ABackendToChecksName", [](const OutsideText &o, const ScratchFolder &) {
         // The checks' writes are refused for any name but the default, so the run ends with 1
         // even though the backend loads and opens.
         return Case{{"--check-backend", std::string(escapingBackend) + ":name:" + o.text,
                      "--verbose"},
                     1,
                     Echo::Escaped};
     }},
    {"ABackendToChecksFailureText", [](const OutsideText &o, const ScratchFolder &) {
         return Case{{"--check-backend", std::string(escapingBackend) + ":refuse:" + o.text}, 1,
                     Echo::Escaped};
     }},
    // Option files.
    {"AnOptionFileThatIsMissing", [](const OutsideText &o, const ScratchFolder &s) {
         return Case{{"@" + s.path("options" + o.text)}, 2, Echo::Escaped};
     }},
    {"AnOptionFilesLine", [](const OutsideText &o, const ScratchFolder &s) {
         writeFile(s.path("options"), "-ltrt\n-x" + o.text + "\n");
         return Case{{"@" + s.path("options")}, 2, Echo::Escaped};
     }},
    {"AnOptionFilesValue", [](const OutsideText &o, const ScratchFolder &s) {
         // Between letters, since an option file's lines are trimmed.
         writeFile(s.path("options"), "-SPDIF\nx" + o.text + "x\n");
         return Case{{"@" + s.path("options")}, 2, Echo::Escaped};
     }},
    {"AnOptionFilesNameBeforeItsLine", [](const OutsideText &o, const ScratchFolder &s) {
         // The damage is the second line, -nope, which holds nothing from outside; the text can
         // reach the message only through the file's name.
         writeFile(s.path("options" + o.text), "-ltrt\n-nope\n");
         return Case{{"@" + s.path("options" + o.text)}, 2, Echo::Escaped};
     }},
    {"AnOptionFileThatNamesItself", [](const OutsideText &o, const ScratchFolder &s) {
         // The file's one line includes the file again. The tool has to notice the loop and refuse
         // it with 2; a run that followed it would not end.
         writeFile(s.path("options" + o.text), "@" + s.path("options" + o.text) + "\n");
         return Case{{"@" + s.path("options" + o.text)}, 2, Echo::Escaped};
     }},
};

// True when a string anywhere in value holds part.
bool holdsText(const json &value, const std::string &part) {
    if (value.is_string()) {
        return value.get<std::string>().find(part) != std::string::npos;
    }
    if (!value.is_structured()) {
        return false; // iterating a number would give the number itself
    }
    // Iterating an object gives its values and not its keys, so a text that is only a member's
    // name is not found. An empty array or object gives false.
    for (const json &item : value) {
        if (holdsText(item, part)) {
            return true;
        }
    }
    return false;
}

// Holds no state of its own; it ties the Place parameter to the test below, and each place becomes
// one test that goes through all the outside texts.
class Escaping : public testing::TestWithParam<Place> {};

TEST_P(Escaping, NothingFromOutsideReachesTheOutputAsAControlOrMalformedUtf8) {
    // The checks below are EXPECTs, so a text that fails does not keep the later ones from being
    // tried; the trace adds the text's name to each failure.
    for (const OutsideText &outside : outsideTexts) {
        SCOPED_TRACE(outside.name);
        // Each text gets a folder of its own, since many places use fixed names such as state.json
        // and would otherwise meet the file of the text before. It has to outlive the run, which
        // opens paths inside it.
        ScratchFolder scratch;
        const Case run = GetParam().make(outside, scratch);
        const ToolRun result = run.testSeams ? runTestSeamsTool(run.args, run.environment)
                                             : runTool(run.args, run.environment);
        EXPECT_EQ(result.exitStatus, run.exitStatus) << result.out << result.err;
        for (const std::string *stream : {&result.out, &result.err}) {
            const size_t raw = firstRawByte(*stream);
            // The stream under test may hold the very bytes being looked for, so a failure prints
            // it as ASCII JSON, with malformed bytes replaced. Without the replace handler dump
            // would throw on them and hide the result.
            EXPECT_EQ(raw, std::string::npos)
                << (stream == &result.out ? "standard output" : "standard error") << " at " << raw
                << ": " << json(*stream).dump(-1, ' ', true, json::error_handler_t::replace);
        }
        const std::string both = result.out + result.err;
        switch (run.echo) {
        case Echo::Escaped:
            EXPECT_NE(both.find(outside.shown), std::string::npos) << both;
            break;
        case Echo::ByExample:
            // Standard error alone is searched, as that is where the example backend logs.
            EXPECT_NE(result.err.find(shownByTheExample(outside.text)), std::string::npos)
                << result.err;
            break;
        case Echo::InJson: {
            bool held = false;
            for (const std::string &line : result.outLines()) {
                const json object = json::parse(line); // every line is JSON
                held = held || holdsText(object, outside.shown) || holdsText(object, outside.text);
            }
            EXPECT_TRUE(held) << result.out;
            break;
        }
        // The exit status and both streams were checked above, so there is nothing more to look
        // for.
        case Echo::Not:
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, Escaping, testing::ValuesIn(places),
                         [](const testing::TestParamInfo<Place> &info) {
                             // Without this function GoogleTest would number the tests, and a
                             // failure would not say in its name which place it concerns.
                             return std::string(info.param.name);
                         });

} // namespace
