// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

#ifndef OUTPORTS_AUDIO_OPTIONS_DEFAULT_DOWNMIX_COEFFICIENTS_H
#define OUTPORTS_AUDIO_OPTIONS_DEFAULT_DOWNMIX_COEFFICIENTS_H

#include <stdint.h>

namespace outports_audio {

// The custom-downmix coefficients (Q4.28) that every initialised record points
// to. The engine reads them through the address sent with property 4211; the
// library never reads or writes them.
extern const int32_t defaultDownmixCoefficients[64];

} // namespace outports_audio

#endif
