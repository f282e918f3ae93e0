// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "catalog/option_stages.h"

#include <iterator>

#include "catalog/option_values.h"

namespace refhost {
namespace {

struct OptionStageRow {
    const char *name;
    uint32_t stage; // the stage of Apply that the option's given marks open
};

// Every library option, in the library's order, with the stage of Apply whose
// calls its given marks bring about. A stage that runs on every Apply still
// makes some calls only for its options: stage 2 writes the output
// configuration for the options of its fields, stage 3 writes the clock
// set-up for "-sf", and "-ExtClk" shapes that write but brings it about only
// with "-sf".
constexpr OptionStageRow optionStages[] = {
    /*  1 */ {"-SPDIF", 2},
    /*  2 */ {"-MutePCM", 2},
    /*  3 */ {"-AudioCodecOutMode", 2},
    /*  4 */ {"-DualMode", 2},
    /*  5 */ {"-BassMode", 2},
    /*  6 */ {"-LFE", 2},
    /*  7 */ {"-ltrt", 2},
    /*  8 */ {"-loro", 2},
    /*  9 */ {"-SurroundAsStream", 2},
    /* 10 */ {"-SpeakerConfig", 2},
    /* 11 */ {"-sf", 3},
    /* 12 */ {"-ExtClk", 3},
    /* 13 */ {"-SubcodeBit", 4},
    /* 14 */ {"-CenterUp", 5},
    /* 15 */ {"-SPDIF16BitDownsample", 6},
    /* 16 */ {"-I2StoSPDIF", 7},
    /* 17 */ {"-SerialOut", 8},
    /* 18 */ {"-KaraokeMode", 9},
    /* 19 */ {"-ChannelStatus", 10},
    /* 20 */ {"-MasterClockFactor", 12},
    /* 21 */ {"-AudioSpeed", 11},
    /* 22 */ {"-I2SAlign", 13},
    /* 23 */ {"-I2SClockInvert", 13},
    /* 24 */ {"-I2SFrameInvert", 13},
    /* 25 */ {"-I2SMSBFirst", 13},
    /* 26 */ {"-I2S16bit", 13},
    /* 27 */ {"-HDMISelect", 14},
    /* 28 */ {"-HDMISelectI2S", 14},
    /* 29 */ {"-HDMISelectSPDIF", 14},
    /* 30 */ {"-AltOutI2S", 15},
    /* 31 */ {"-AltOutSPDIF", 16},
    /* 32 */ {"-AltInI2S", 17},
    /* 33 */ {"-AltInSPDIF", 18},
    /* 34 */ {"-ChannelDelay", 19},
    /* 35 */ {"-Mute", 20},
    /* 36 */ {"-RouteAudio", 21},
    /* 37 */ {"-CustomDownmix", 22},
    /* 38 */ {"-PL2XOn", 23},
    /* 39 */ {"-PL2XAutoEX", 23},
    /* 40 */ {"-PL2XAutoBalance", 23},
    /* 41 */ {"-PL2XShelfFilter", 23},
    /* 42 */ {"-PL2XRsPolarity", 23},
    /* 43 */ {"-PL2XPanorama", 23},
    /* 44 */ {"-PL2XCenterWidth", 23},
    /* 45 */ {"-PL2XInvertedMatrix", 23},
    /* 46 */ {"-PL2XDimension", 23},
    /* 47 */ {"-PL2XMode", 23},
    /* 48 */ {"-PL2XPCMScaleFactor", 23},
    /* 49 */ {"-PPMixModeOn", 24},
    /* 50 */ {"-PPMixModeRedirect", 24},
    /* 51 */ {"-PPDownMix", 25},
    /* 52 */ {"-MClkOnRClk", 26},
    /* 53 */ {"-ChannelVolume", 27},
    /* 54 */ {"-Volume", 27},
    /* 55 */ {"-BypassI2S", 28},
    /* 56 */ {"-BypassSPDIF", 29},
    /* 57 */ {"-DataPads", 30},
    /* 58 */ {"-SPDIFPad", 30},
};
static_assert(std::size(optionStages) == libraryOptionCount, "one row per library option");

} // namespace

uint32_t stageOpenedBy(const std::string &name) {
    for (const OptionStageRow &row : optionStages) {
        if (name == row.name) {
            return row.stage;
        }
    }
    return 0;
}

} // namespace refhost
