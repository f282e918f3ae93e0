// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "command_line.h"

#include <fstream>
#include <sstream>

// Builds argument lists from a file or from a fixed line of options, and runs the library's parser
// over an argv. The constructor turns such a list into an argv: it copies the texts into one
// buffer and notes their offsets, then takes pointers only once the buffer has stopped growing,
// since growth may move it. The list {"ab", "c"} gives offsets 0 and 3.
CommandLine::CommandLine(const std::vector<std::string> &arguments) {
    std::vector<size_t> starts;
    for (const std::string &argument : arguments) {
        starts.push_back(buffer_.size());
        buffer_.insert(buffer_.end(), argument.begin(), argument.end());
        buffer_.push_back('\0');
    }
    for (size_t start : starts) {
        pointers_.push_back(buffer_.data() + start);
    }
    pointers_.push_back(nullptr);
}

// A file that cannot be opened yields just the program name, and a blank line becomes an empty
// argument.
std::vector<std::string> readArguments(const char *path) {
    std::vector<std::string> arguments{"outports-audio-bench"};
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        arguments.push_back(line);
    }
    return arguments;
}

std::vector<std::string> everyOption() {
    // Order matters where options share a field: -Volume writes all 12 channels, so
    // "-ChannelVolume 3 -12" must come after it to survive.
    const char *line =
        "outports-audio-bench -SPDIF c -MutePCM 1 -AudioCodecOutMode 1 -DualMode left "
        "-BassMode 3 -LFE 1 -ltrt -loro -SurroundAsStream 0 -SpeakerConfig LCRLsRs -sf 48000 "
        "-ExtClk 27000000 -SubcodeBit 1 -CenterUp 1 -SPDIF16BitDownsample 1 -I2StoSPDIF 1 "
        "-SerialOut 1 -KaraokeMode mix -ChannelStatus 4 4 -MasterClockFactor 256 "
        "-AudioSpeed 1001 1000 -I2SAlign 1 -I2SClockInvert 1 -I2SFrameInvert 1 -I2SMSBFirst 1 "
        "-I2S16bit 1 -HDMISelect -HDMISelectI2S -HDMISelectSPDIF -AltOutI2S 1 -AltOutSPDIF 1 "
        "-AltInI2S 1 -AltInSPDIF 1 -ChannelDelay 1 23 -Mute 12 1 -RouteAudio 7 0 "
        "-CustomDownmix 1 -PL2XOn 1 -PL2XAutoEX 1 -PL2XAutoBalance 1 -PL2XShelfFilter 1 "
        "-PL2XRsPolarity 1 -PL2XPanorama 1 -PL2XCenterWidth 3 -PL2XInvertedMatrix 1 "
        "-PL2XDimension 3 -PL2XMode 3 -PL2XPCMScaleFactor 100 -PPMixModeOn 1 "
        "-PPMixModeRedirect 1 -PPDownMix 1 -MClkOnRClk 2 -Volume -6 -ChannelVolume 3 -12 "
        "-BypassI2S 1 -BypassSPDIF 1 -DataPads 1 -SPDIFPad 1";
    std::vector<std::string> arguments;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        arguments.push_back(word);
    }
    return arguments;
}

Status parseWithLibrary(int argc, char **argv, OutportsAudioOptions *options) {
    const uint32_t count = static_cast<uint32_t>(argc);
    // Starts past the program name and relies on each successful call to move index beyond what it
    // consumed.
    for (uint32_t index = 1; index < count;) {
        const Status status = OutportsAudioParseOptions(count, argv, &index, options);
        if (status != StatusOk) {
            return status;
        }
    }
    return StatusOk;
}
