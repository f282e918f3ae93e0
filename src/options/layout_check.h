// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The outports_audio authors

// Pins a member of a payload record to its offset and size: payloads go to
// the engine byte for byte, so their layouts are a wire format.
#ifndef OUTPORTS_AUDIO_OPTIONS_LAYOUT_CHECK_H
#define OUTPORTS_AUDIO_OPTIONS_LAYOUT_CHECK_H

#include <stddef.h>

#define OUTPORTS_AUDIO_AT(type, member, offset, size)                                              \
    static_assert(offsetof(type, member) == (offset), #type "." #member " offset");                \
    static_assert(sizeof(type::member) == (size), #type "." #member " size")

#endif
