# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

SUMMARY = "Audio-output options for set-top box DSP audio engines"
DESCRIPTION = "A shared library with a plain C interface that describes, parses \
and applies the audio-output options of a set-top box's DSP audio engines, \
with a stand-in for the four SDK routines it calls and the outports-audio \
reference host."
SECTION = "libs"
LICENSE = "MIT"
LIC_FILES_CHKSUM = "file://LICENSE;md5=fbefce17a46010c54f5d592cd18c06f1"

# Nothing is fetched by default: the build names the source tree. Either
# local.conf points at a checkout,
#   INHERIT += "externalsrc"
#   EXTERNALSRC:pn-outports-audio = "/path/to/outports_audio"
# or the product layer's .bbappend sets SRC_URI and SRCREV to a release's
# commit in its own mirror (and S = "${WORKDIR}/git").
SRC_URI ?= ""
PV = "1.0.0"

inherit cmake pkgconfig

# The library needs nothing but the compiler. The reference host needs
# nlohmann-json (meta-oe); the tests need GoogleTest and stay off, as
# everywhere in a firmware build.
PACKAGECONFIG ??= ""
PACKAGECONFIG[tools] = "-DOUTPORTS_AUDIO_BUILD_REFHOST=ON -DOUTPORTS_AUDIO_DOC_GENERATOR=${DOC_GENERATOR_DIR}/refhost/outports_audio_doc_generator,-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF,nlohmann-json nlohmann-json-native"
EXTRA_OECMAKE = "-DBUILD_TESTING=OFF"

# The man page and the bash completion are filled from the library's tables
# by a generator that must run here, on the build machine: it is built from
# the same sources with the build machine's compiler, as the Debian cross
# build does, and the cross build is given it.
DOC_GENERATOR_DIR = "${WORKDIR}/doc-generator"
do_configure:prepend() {
    if ${@bb.utils.contains('PACKAGECONFIG', 'tools', 'true', 'false', d)}; then
        rm -rf ${DOC_GENERATOR_DIR}
        CC="${BUILD_CC}" CXX="${BUILD_CXX}" CFLAGS="${BUILD_CFLAGS}" CXXFLAGS="${BUILD_CXXFLAGS}" \
        LDFLAGS="${BUILD_LDFLAGS}" cmake -S ${S} -B ${DOC_GENERATOR_DIR} -G Ninja \
            -DBUILD_TESTING=OFF -DCMAKE_PREFIX_PATH=${STAGING_DIR_NATIVE}${prefix_native}
        cmake --build ${DOC_GENERATOR_DIR} --target outports_audio_doc_generator
    fi
}

# Split as the Debian packages are: the library in ${PN} (renamed to
# liboutports-audio1 by debian.bbclass) and its development files in
# ${PN}-dev; the stand-in SDK as a pair of its own; the command, with the
# simulated engine as a backend module, on its own.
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
    ${libdir}/outports-audio/backends \
    ${libdir}/outports-audio/liboutports_audio_recorder.so \
    ${mandir}/man1/outports-audio.1* \
    ${datadir}/bash-completion/completions/outports-audio \
"
