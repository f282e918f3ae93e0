# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

SUMMARY = "Audio-output options for set-top box DSP audio engines"
DESCRIPTION = "A shared library with a plain C interface that describes, parses \
and applies the audio-output options of a set-top box's DSP audio engines, \
with a stand-in for the four SDK routines it calls and the outports-audio \
reference host."
HOMEPAGE = "https://outports-audio.org/"
SECTION = "libs"
LICENSE = "MIT"
LIC_FILES_CHKSUM = "file://LICENSE;md5=fbefce17a46010c54f5d592cd18c06f1"

SRC_URI = "git://outports-audio.org/git/outports_audio.git;protocol=https;branch=main"
# The tip of main, for following development. A product layer pins SRCREV
# to a release's commit (a .bbappend, or a copy of this recipe), so that its
# builds are reproducible and need no network to parse.
SRCREV ?= "${AUTOREV}"
PV = "1.0.0+git${SRCPV}"
S = "${WORKDIR}/git"

inherit cmake pkgconfig

# The library needs nothing but the compiler. The reference host needs
# nlohmann-json (meta-oe); the tests need GoogleTest and stay off, as
# everywhere in a firmware build.
PACKAGECONFIG ??= ""
PACKAGECONFIG[tools] = "-DOUTPORTS_AUDIO_BUILD_REFHOST=ON,-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF,nlohmann-json"
EXTRA_OECMAKE = "-DBUILD_TESTING=OFF"

# Split as the Debian packages are: the library in ${PN} (renamed to
# liboutports-audio1 by debian.bbclass) and its development files in
# ${PN}-dev; the stand-in SDK as a pair of its own; the command on its own.
PACKAGES =+ "${PN}-zksdk-stand-in ${PN}-zksdk-stand-in-dev ${PN}-tools"
FILES:${PN}-zksdk-stand-in = "${libdir}/libzksdk_stand_in${SOLIBS}"
FILES:${PN}-zksdk-stand-in-dev = " \
    ${includedir}/zksdk_stand_in \
    ${libdir}/libzksdk_stand_in${SOLIBSDEV} \
    ${libdir}/pkgconfig/zksdk_stand_in.pc \
    ${libdir}/cmake/OutportsAudio/OutportsAudioZksdkStandInTargets*.cmake \
"
RDEPENDS:${PN}-zksdk-stand-in-dev = "${PN}-zksdk-stand-in ${PN}-dev"
FILES:${PN}-tools = " \
    ${bindir}/outports-audio \
    ${mandir}/man1/outports-audio.1* \
    ${datadir}/bash-completion/completions/outports-audio \
"
