# `cpack -G DEB` in the build folder: a package that installs the program folder to /opt/kestrix and
# the desktop entries, icon, AppStream and MIME files under /usr/share.
set(CPACK_PACKAGE_NAME "kestrix-timer")
set(CPACK_PACKAGE_VENDOR "Kestrix Software")
set(CPACK_PACKAGE_CONTACT "Kestrix Software <support@kestrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stopwatches, countdowns and alarms in small windows")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrix Timer runs any number of timers at once, each in a small window of its own, with sounds, reminders, desktop notifications and records when they finish. Quillon edits the saved timers; Norvane writes a support report.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/opt/kestrix")
# The desktop files go to an absolute folder (/usr/share); it must land in the package's tree, not
# on the building machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
# The Qt libraries (and their platform, image and sound plugins, which Debian ships in the same
# packages) come from dpkg-shlibdeps; xdg-open is started, not linked.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_STRIP_FILES ON)
include(CPack)
