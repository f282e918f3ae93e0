// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "parse/option_rules.h"

namespace outports_audio {

// Q4.28 gains, 0x10000000 = 0 dB, one per whole decibel from -48 to +24.
// Multiples of 6 dB are exact powers of two; +24 dB (2^32) saturates. The
// others follow no single rounding rule and are used exactly as listed.
const uint32_t volumeGainTable[maximumVolume - minimumVolume + 1] = {
    /* -48 */ 0x00100000, 0x0011F59C, 0x001428A4, 0x0016A09F, 0x001965FF, 0x001C823E,
    /* -42 */ 0x00200000, 0x0023EB35, 0x00285145, 0x002D413C, 0x0032CBFC, 0x0039047B,
    /* -36 */ 0x00400000, 0x0047D66A, 0x0050A28B, 0x005A8279, 0x006597FA, 0x007208F8,
    /* -30 */ 0x00800000, 0x008FACD6, 0x00A14518, 0x00B504F3, 0x00CB2FF5, 0x00E411F0,
    /* -24 */ 0x01000000, 0x011F59AC, 0x01428A2F, 0x016A09E6, 0x01965FEA, 0x01C823E0,
    /* -18 */ 0x02000000, 0x023EB358, 0x0285145F, 0x02D413CD, 0x032CBFD5, 0x039047C1,
    /* -12 */ 0x04000000, 0x047D66B1, 0x050A28BE, 0x05A82799, 0x06597FA9, 0x07208F82,
    /*  -6 */ 0x08000000, 0x08FACD62, 0x0A14517D, 0x0B504F34, 0x0CB2FF53, 0x0E411F04,
    /*   0 */ 0x10000000, 0x11F59AC4, 0x1428A2FA, 0x16A09E67, 0x1965FEA6, 0x1C823E08,
    /*  +6 */ 0x20000000, 0x23EB3589, 0x285145F5, 0x2D413CCF, 0x32CBFD4C, 0x39047C10,
    /* +12 */ 0x40000000, 0x47D66B10, 0x50A28BE7, 0x5A82799A, 0x6597FA95, 0x7208F81D,
    /* +18 */ 0x80000000, 0x8FACD61C, 0xA14517C9, 0xB504F32F, 0xCB2FF523, 0xE411F032,
    /* +24 */ 0xFFFFFFFF,
};

} // namespace outports_audio
