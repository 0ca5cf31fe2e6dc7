# The documents installed beside the program on Debian and its kin, made at
# configure time: the manual page with the version filled in, the changelog,
# each compressed as Debian does (gzip -9n: no name or time in the header, so
# that two builds give the same bytes), and the licence as a machine-readable
# copyright file.
find_program(GZIP gzip REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG ${PROJECT_SOURCE_DIR}/LICENSE)

function(gzip_to output input)
  execute_process(COMMAND ${GZIP} -9n INPUT_FILE ${input} OUTPUT_FILE ${output}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

configure_file(doc/damagecalc.1.in damagecalc.1 @ONLY)
gzip_to(${PROJECT_BINARY_DIR}/damagecalc.1.gz ${PROJECT_BINARY_DIR}/damagecalc.1)

# The changelog's newest entry must be the version being built.
file(STRINGS CHANGELOG newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^damagecalc \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "CHANGELOG's newest entry is not version ${PROJECT_VERSION}: ${newest}")
endif()
gzip_to(${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/CHANGELOG)

# The copyright file: who holds it, and the licence's terms, each line
# indented by one space and an empty line written as " .".
file(READ LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([0-9]+) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(holders "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
string(FIND "${license}" "Permission is hereby granted" start)
string(SUBSTRING "${license}" ${start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n" "\n " terms " ${terms}")
string(REPLACE "\n \n" "\n .\n" terms "${terms}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: damagecalc\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holders}\n"
  "License: Expat\n"
  "${terms}\n")
