# Runs at install time (from install(CODE)), when the program folder is known: the desktop entries
# name the programs by their full path, and the integration files go where the desktop looks.
#
# In: DESKTOP_SOURCE (assets/desktop), DESKTOP_BINARY (the configured metainfo), ICON_FILE,
# ICON_THEME_FOLDER (the icon drawn at each size), SHARE_DIR (empty: automatic).

set(program_folder "${CMAKE_INSTALL_PREFIX}")
set(share "${SHARE_DIR}")
if(share STREQUAL "")
  # A program folder under /opt is a self-contained package: the desktop only searches the
  # system's share folder, so the entries go there. Any other prefix keeps them under itself.
  if(program_folder MATCHES "^/opt/")
    set(share "/usr/share")
  else()
    set(share "${program_folder}/share")
  endif()
elseif(NOT IS_ABSOLUTE "${share}")
  set(share "${program_folder}/${share}")
endif()
# file(INSTALL) puts $DESTDIR in front by itself.
set(root "${share}")

set(PROGRAM_FOLDER "${program_folder}")
foreach(id com.kestrix.Timer com.kestrix.Quillon com.kestrix.Norvane)
  configure_file("${DESKTOP_SOURCE}/${id}.desktop.in" "${DESKTOP_BINARY}/installed/${id}.desktop" @ONLY)
  file(INSTALL "${DESKTOP_BINARY}/installed/${id}.desktop" DESTINATION "${root}/applications")
endforeach()
file(INSTALL "${DESKTOP_BINARY}/com.kestrix.Timer.metainfo.xml" DESTINATION "${root}/metainfo")
file(INSTALL "${DESKTOP_SOURCE}/kestrix-timer-mime.xml" DESTINATION "${root}/mime/packages")
file(INSTALL "${ICON_FILE}" DESTINATION "${root}/icons/hicolor/scalable/apps" RENAME kestrix-timer.svg)
# The same icon drawn at each size (16 to 256).
file(INSTALL "${ICON_THEME_FOLDER}/" DESTINATION "${root}/icons/hicolor")
