// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/reference_lines.h"

#include <stdexcept>

namespace refhost {
namespace {

// Every library option once, with complete ProLogic IIx and mix-mode groups,
// so that Apply touches every property it can.
const std::vector<std::string> everyOption = {"-SPDIF",
                                              "c",
                                              "-MutePCM",
                                              "1",
                                              "-AudioCodecOutMode",
                                              "1",
                                              "-DualMode",
                                              "mix",
                                              "-BassMode",
                                              "2",
                                              "-LFE",
                                              "1",
                                              "-ltrt",
                                              "-loro",
                                              "-SurroundAsStream",
                                              "0",
                                              "-SpeakerConfig",
                                              "LCRLsRs",
                                              "-sf",
                                              "44100",
                                              "-ExtClk",
                                              "-SubcodeBit",
                                              "1",
                                              "-CenterUp",
                                              "1",
                                              "-SPDIF16BitDownsample",
                                              "1",
                                              "-I2StoSPDIF",
                                              "2",
                                              "-SerialOut",
                                              "0",
                                              "-KaraokeMode",
                                              "left",
                                              "-ChannelStatus",
                                              "4",
                                              "4",
                                              "-MasterClockFactor",
                                              "128",
                                              "-AudioSpeed",
                                              "1001",
                                              "1000",
                                              "-I2SAlign",
                                              "0",
                                              "-I2SClockInvert",
                                              "0",
                                              "-I2SFrameInvert",
                                              "0",
                                              "-I2SMSBFirst",
                                              "0",
                                              "-I2S16bit",
                                              "1",
                                              "-HDMISelect",
                                              "-HDMISelectI2S",
                                              "-HDMISelectSPDIF",
                                              "-AltOutI2S",
                                              "1",
                                              "-AltOutSPDIF",
                                              "1",
                                              "-AltInI2S",
                                              "1",
                                              "-AltInSPDIF",
                                              "1",
                                              "-ChannelDelay",
                                              "1",
                                              "23",
                                              "-Mute",
                                              "12",
                                              "1",
                                              "-RouteAudio",
                                              "13",
                                              "0",
                                              "-CustomDownmix",
                                              "1",
                                              "-PL2XOn",
                                              "1",
                                              "-PL2XAutoEX",
                                              "1",
                                              "-PL2XAutoBalance",
                                              "1",
                                              "-PL2XShelfFilter",
                                              "1",
                                              "-PL2XRsPolarity",
                                              "1",
                                              "-PL2XPanorama",
                                              "1",
                                              "-PL2XCenterWidth",
                                              "2",
                                              "-PL2XInvertedMatrix",
                                              "1",
                                              "-PL2XDimension",
                                              "5",
                                              "-PL2XMode",
                                              "2",
                                              "-PL2XPCMScaleFactor",
                                              "9",
                                              "-PPMixModeOn",
                                              "1",
                                              "-PPMixModeRedirect",
                                              "0",
                                              "-PPDownMix",
                                              "1",
                                              "-MClkOnRClk",
                                              "2",
                                              "-ChannelVolume",
                                              "3",
                                              "-6",
                                              "-Volume",
                                              "0",
                                              "-BypassI2S",
                                              "1",
                                              "-BypassSPDIF",
                                              "1",
                                              "-DataPads",
                                              "1",
                                              "-SPDIFPad",
                                              "0"};

const std::vector<ReferenceLine> lines = {
    {"example",
     "the README's example: SPDIF out, Lt/Rt downmix, 48 kHz, 6 dB down",
     0,
     {"-SPDIF", "c", "-ltrt", "-sf", "48000", "-Volume", "-6"}},
    {"every-option", "every library option once", 0, everyOption},
    {"every-option-engine-1", "every library option once, on engine 1", 1, everyOption},
    // Gains and delays that lie between the steps of a coarse register: a
    // board that rounds them shows here, in the read-back check.
    {"off-grid",
     "gains of -5 and -7 dB and delays of 2.3 and 0.7 ms, which no 16-bit gain register and no "
     "whole-millisecond delay register holds exactly",
     0,
     {"-Volume", "-5", "-ChannelVolume", "3", "-7", "-ChannelDelay", "1", "23", "-ChannelDelay",
      "6", "7"}},
};

} // namespace

// Hands out the one table itself, not a copy. It is const and lasts as long as the program's
// static objects, so callers may keep references or pointers to its rows once static
// initialisation is over. The order is that of the rows above.
const std::vector<ReferenceLine> &referenceLines() {
    return lines;
}

// Searches the table from the top and returns a reference into it, so the result needs no owner
// and must not be changed. Names are compared exactly: "example" finds the first row, while
// "Example" or an empty string reaches the throw. Names must stay unique, since a second row with
// the same name could never be found here.
const ReferenceLine &referenceLine(const std::string &name) {
    for (const ReferenceLine &line : lines) {
        // This compares characters, not pointers, because name is a std::string. The comparison
        // reads line.name up to its terminating zero, so each row needs a name that is not null.
        if (name == line.name) {
            return line;
        }
    }
    // A reference return has no way to say "none", so an unknown name has to leave by exception.
    // The message carries the name as the caller gave it.
    throw std::out_of_range("no reference line " + name);
}

// Joins the arguments alone with single spaces. The engine is not part of the text, so
// "every-option" and "every-option-engine-1" give the same string, and a caller that must tell
// them apart has to show the name or the engine as well. Nothing is quoted: an argument that held
// a space would read as two.
std::string referenceLineText(const ReferenceLine &line) {
    std::string text;
    for (const std::string &arg : line.args) {
        // The separator goes before each argument except the first, so no space is left at either
        // end: "-SPDIF" gives "-SPDIF", then "c" makes it "-SPDIF c". The parentheses matter,
        // because + binds tighter than ?: and without them the space and the argument would both
        // belong to the second branch, losing the first argument.
        text += (text.empty() ? "" : " ") + arg;
    }
    return text;
}

} // namespace refhost
