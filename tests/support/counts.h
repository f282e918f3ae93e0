/* SPDX-License-Identifier: MIT */
/* SPDX-FileCopyrightText: 2026 The outports_audio authors */

/*
 * The counts that the tests expect, written once here and never read from
 * the library or the tool, so that a test comparing with them checks
 * something. Valid C and C++; CMake reads them too, for the shell tests'
 * environment (tests/CMakeLists.txt).
 */
#ifndef OUTPORTS_AUDIO_TESTS_SUPPORT_COUNTS_H
#define OUTPORTS_AUDIO_TESTS_SUPPORT_COUNTS_H

/* The rows of the help table, one per option, as the header promises. */
#define OUTPORTS_AUDIO_TEST_HELP_ROWS 58u
/* The properties of the tool's catalogue, the ones that Apply can touch. */
#define OUTPORTS_AUDIO_TEST_CATALOGUE_PROPERTIES 33u

#endif
