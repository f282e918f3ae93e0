/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * Stands in for a header that defines Status as a macro, as Xlib's does, so
 * that the tests can show the include orders that work without Xlib.
 */
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_STATUS_MACRO_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_STATUS_MACRO_H

#define Status int

#endif
