# Read by cpack before it makes each package, with CPACK_GENERATOR the one
# being made.
if(CPACK_GENERATOR STREQUAL "TGZ")
  # The tarball: its own component alone, in one folder of the tarball's name.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_DAMAGECALC_BINARY_DIR};damagecalc;tarball;/")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_DAMAGECALC_TARBALL})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # Without dpkg-shlibdeps, CPack makes a package that depends on nothing
  # and says only that it did not find it; without file, it fails naming no
  # package. Both are dpkg-dev's and file's to bring.
  find_program(DAMAGECALC_DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(DAMAGECALC_FILE file)
  if(NOT DAMAGECALC_DPKG_SHLIBDEPS OR NOT DAMAGECALC_FILE)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps and file, to find what it "
                        "depends on: apt-get install dpkg-dev file")
  endif()
endif()
