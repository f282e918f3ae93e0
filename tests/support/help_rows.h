/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The number of rows of the help table, one per option, as the tests expect
 * it: written once here, never read from the library. Valid C and C++.
 */
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_HELP_ROWS_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_HELP_ROWS_H

#define OUTPORTS_AUDIO_TEST_HELP_ROWS 58u

#endif
