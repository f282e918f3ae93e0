################################################################################
#
# outports-audio
#
################################################################################

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# The source tree comes from the build machine, never from the network: the
# folder named in Config.in, copied with rsync (the local site method), or
# OUTPORTS_AUDIO_OVERRIDE_SRCDIR from local.mk, which takes its place.
OUTPORTS_AUDIO_VERSION = 1.0.0
OUTPORTS_AUDIO_SITE = $(call qstrip,$(BR2_PACKAGE_OUTPORTS_AUDIO_SOURCE_DIR))
OUTPORTS_AUDIO_SITE_METHOD = local
# Built in a folder of its own, so that a tree that a developer also builds
# in place stays out of the way.
OUTPORTS_AUDIO_SUPPORTS_IN_SOURCE_BUILD = NO
OUTPORTS_AUDIO_LICENSE = MIT
OUTPORTS_AUDIO_LICENSE_FILES = LICENSE
OUTPORTS_AUDIO_INSTALL_STAGING = YES

# The library needs nothing but the compiler; the tests stay off
# (pkg-cmake.mk passes -DBUILD_TESTING=OFF).
ifeq ($(BR2_PACKAGE_OUTPORTS_AUDIO_TOOLS),y)
OUTPORTS_AUDIO_DEPENDENCIES += json-for-modern-cpp
OUTPORTS_AUDIO_CONF_OPTS += -DOUTPORTS_AUDIO_BUILD_REFHOST=ON
# The tool keeps a state file's extended attributes with the C library's own
# calls (no libattr), so that the build takes nothing from staging by chance.
OUTPORTS_AUDIO_CONF_OPTS += -DOUTPORTS_AUDIO_WITH_LIBATTR=OFF
else
OUTPORTS_AUDIO_CONF_OPTS += -DOUTPORTS_AUDIO_BUILD_REFHOST=OFF
endif

# Staging keeps everything for the packages built after this one; the
# target gets only what was chosen.
ifeq ($(BR2_PACKAGE_OUTPORTS_AUDIO_ZKSDK_STAND_IN),)
define OUTPORTS_AUDIO_REMOVE_ZKSDK_STAND_IN
	rm -f $(TARGET_DIR)/usr/lib/libzksdk_stand_in.so*
endef
OUTPORTS_AUDIO_POST_INSTALL_TARGET_HOOKS += OUTPORTS_AUDIO_REMOVE_ZKSDK_STAND_IN
endif

$(eval $(cmake-package))
