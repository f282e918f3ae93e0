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

# The version is the file name's (scripts/release renames the recipe).
# Nothing is fetched by default: the build names the source tree. Either
# local.conf points at a checkout,
#   INHERIT += "externalsrc"
#   EXTERNALSRC:pn-outports-audio = "/path/to/outports_audio"
#   EXTERNALSRC:pn-outports-audio-native = "/path/to/outports_audio"
# or the product layer's .bbappend sets SRC_URI and SRCREV to the release's
# tag v${PV} in its own mirror (and S = "${WORKDIR}/git"), or SRC_URI to the
# release tarball outports-audio-${PV}.tar.gz with its sha256sum.
SRC_URI ?= ""

inherit cmake bash-completion

# The library needs nothing but the compiler. The reference host needs
# nlohmann-json (meta-oe); the tests need GoogleTest and stay off, as
# everywhere in a firmware build.
PACKAGECONFIG ??= ""
PACKAGECONFIG[tools] = "-DOUTPORTS_AUDIO_BUILD_REFHOST=ON,-DOUTPORTS_AUDIO_BUILD_REFHOST=OFF,nlohmann-json"
# The tool keeps a state file's extended attributes with the C library's own
# calls (no libattr), so that the build takes nothing from the sysroot by chance.
EXTRA_OECMAKE = "-DBUILD_TESTING=OFF -DOUTPORTS_AUDIO_WITH_LIBATTR=OFF"

# The man page and the bash completion are filled from the library's tables
# by a generator that must run on the build machine: outports-audio-native
# builds it from the same sources and puts it in the native sysroot, and the
# target's build is given it, as the Debian cross build is.
BBCLASSEXTEND = "native"
DEPENDS:append:class-target = "${@bb.utils.contains('PACKAGECONFIG', 'tools', ' outports-audio-native', '', d)}"
EXTRA_OECMAKE:append:class-target = "${@bb.utils.contains('PACKAGECONFIG', 'tools', ' -DOUTPORTS_AUDIO_DOC_GENERATOR=${STAGING_BINDIR_NATIVE}/outports_audio_doc_generator', '', d)}"
# The native recipe builds the doc generator alone and installs it with the
# library and the stand-in SDK it runs with (found through the native
# sysroot's run path).
PACKAGECONFIG:class-native = "tools"
OECMAKE_TARGET_COMPILE:class-native = "outports_audio_doc_generator"
do_install:class-native() {
    DESTDIR=${D} cmake --install ${B} --component runtime
    DESTDIR=${D} cmake --install ${B} --component sdk-stand-in
    install -d ${D}${bindir}
    install -m 0755 ${B}/refhost/outports_audio_doc_generator ${D}${bindir}/
}

# Split as the Debian packages are: the library in ${PN} (named
# liboutports-audio1 by debian.bbclass) and its development files in ${PN}-dev
# (liboutports-audio-dev); the stand-in SDK as a pair of its own
# (libzksdk-stand-in1, libzksdk-stand-in-dev); the command, with the simulated
# engine as a backend module, on its own. The man page goes to ${PN}-doc and
# the completion to ${PN}-bash-completion, as OE-core's classes split them.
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
"
# debian.bbclass renames the packages that begin with ${PN} after the library
# (liboutports-audio-...): the command's packages keep their names.
DEBIAN_NOAUTONAME:${PN}-tools = "1"
DEBIAN_NOAUTONAME:${PN}-doc = "1"
DEBIAN_NOAUTONAME:${PN}-bash-completion = "1"
