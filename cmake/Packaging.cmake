# The Debian package: `cpack -G DEB` in the build folder. It installs to /usr; its
# dependencies come from the libraries the executables link (dpkg-shlibdeps), plus
# the one Qt plugin that no executable links but every window needs.
set(CPACK_PACKAGE_NAME quorvaline-lite)
set(CPACK_PACKAGE_VENDOR "Quorvaline team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtitle player: SubRip subtitles on their own clock, above every window")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.quorvaline.com/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvaline team <team@quorvaline.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Quorvaline Lite plays a SubRip (.srt) subtitle file on its own clock, apart from
any video player: start a film in another program, press Go at the same moment,
and each subtitle appears at its time in a borderless band across the bottom of
the screen that stays above every other window. Files in any Windows code page
are read through the script of the chosen font.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windowing plugins (xcb, wayland) are loaded at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Help opens the guide through xdg-open; Wine's clones of Tahoma and MS Sans Serif give
# the windows the metrics they were laid out for, DejaVu stands in where they are missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core, fonts-wine")

include(CPack)
