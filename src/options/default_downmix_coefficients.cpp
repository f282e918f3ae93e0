// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#include "options/default_downmix_coefficients.h"

namespace outports_audio {

namespace {
constexpr int32_t q0_4142136 = 0x06A09E66;
constexpr int32_t q0_5857864 = 0x095F6198; // exactly twice q0_2928932
constexpr int32_t q0_2928932 = 0x04AFB0CC;
} // namespace

// Seven nonzero entries, at indices 0, 2, 4, 9, 10, 13 and 27; the values are
// exact as listed, not recomputed from a formula.
// Eight entries a row, so that an index can be read off.
// clang-format off
const int32_t defaultDownmixCoefficients[64] = {
    q0_4142136, 0, q0_5857864, 0, q0_2928932, 0,          0, 0, // 0-7
    0,          q0_4142136, q0_5857864, 0, 0, q0_2928932, 0, 0, // 8-15
    0,          0, 0,          0,          0, 0,          0, 0, // 16-23
    0,          0, 0,          q0_4142136, 0, 0,          0, 0, // 24-31
    0,          0, 0,          0,          0, 0,          0, 0, // 32-39
    0,          0, 0,          0,          0, 0,          0, 0, // 40-47
    0,          0, 0,          0,          0, 0,          0, 0, // 48-55
    0,          0, 0,          0,          0, 0,          0, 0, // 56-63
};
// clang-format on

} // namespace outports_audio
