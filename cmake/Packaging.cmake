# `cpack` makes a Debian package and a tarball of the static program on
# Linux, a tarball on macOS, and a .zip of damagecalc.exe and its README on
# Windows.

# The tarball a player unpacks anywhere, on Linux (the static program) and
# macOS: one folder with the program, its manual page, the licence and a
# README. Only the tarball's package installs them; a plain install does not.
if(TARGET damagecalc_static)
  set(tarball_program damagecalc_static)
  set(system_name Linux)
  string(CONCAT system_notes
    "It is linked statically: any 64-bit x86 Linux runs it, whatever its\n"
    "distribution, with nothing installed beside it.")
elseif(APPLE)
  set(tarball_program damagecalc)
  set(system_name macOS)
  if(CMAKE_OSX_DEPLOYMENT_TARGET)
    set(system_notes "It runs on macOS ${CMAKE_OSX_DEPLOYMENT_TARGET} or later.\n")
  endif()
  string(CONCAT system_notes "${system_notes}"
    "It is not signed: if macOS says that it cannot check it for malicious\n"
    "software, take the mark of the download off it first:\n"
    "\n"
    "    xattr -d com.apple.quarantine damagecalc")
endif()
if(tarball_program)
  configure_file(doc/README-tarball.txt README.txt @ONLY)
  install(TARGETS ${tarball_program} RUNTIME DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/damagecalc.1 ${PROJECT_BINARY_DIR}/README.txt LICENSE
          DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME damagecalc)
set(CPACK_PACKAGE_VENDOR "The damagecalc developers")
set(DAMAGECALC_MAINTAINER "The damagecalc developers <damagecalc@example.org>" CACHE STRING
    "Who maintains the Debian package: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${DAMAGECALC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Weapon damage and swing delay calculator for the console")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "damagecalc asks, in this order, for a character's STR and STAM, a weapon's\n"
  "DAM, the character's tactics, anatomy and lumberjacking, the weapon's\n"
  "damage increase, speed and swing increase, and an opponent's armor, and\n"
  "tells the final damage of one hit and the delay between two swings.\n"
  "Answers can be typed or piped in from a file.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME damagecalc-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)  # a program in /usr/bin
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the C and C++ runtimes, as dpkg-shlibdeps finds them
  # The tarball holds the component of that name alone (cmake/CPackEach.cmake).
  if(APPLE AND "arm64" IN_LIST CMAKE_OSX_ARCHITECTURES AND "x86_64" IN_LIST CMAKE_OSX_ARCHITECTURES)
    set(tarball_system macos-universal)
  elseif(APPLE)
    set(tarball_system macos-${CMAKE_SYSTEM_PROCESSOR})
  else()
    set(tarball_system linux-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(CPACK_DAMAGECALC_TARBALL damagecalc-${PROJECT_VERSION}-${tarball_system})
  set(CPACK_DAMAGECALC_BINARY_DIR ${PROJECT_BINARY_DIR})
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackEach.cmake)
endif()

include(CPack)
