# `format` rewrites the sources in the project's style; `lint` fails on any
# unformatted file, any clang-tidy finding or any cppcheck finding.
file(GLOB_RECURSE lint_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.cpp)
set(lint_units ${lint_sources})
list(FILTER lint_units INCLUDE REGEX "\\.cpp$")
# clang-tidy reads how each file is compiled from this build, which compiles
# only its own system's port. It prints its findings and nothing else: with
# carets off in the compiler it runs (not in its own findings), it no longer
# counts the warnings it suppresses in headers ("N warnings generated").
set(tidy_quiet --quiet --extra-arg=-fno-caret-diagnostics)
set(tidy_units ${lint_units})
set(windows_port ${PROJECT_SOURCE_DIR}/src/port_windows.cpp)
if(NOT WIN32)
  list(REMOVE_ITEM tidy_units ${windows_port})
endif()

find_program(CLANG_FORMAT clang-format)
find_program(CLANG_TIDY clang-tidy)
find_program(CPPCHECK cppcheck)

# Elsewhere, the Windows port is linted as the mingw-w64 cross compiler sees
# it, when that is installed.
set(tidy_windows_port "")
file(GLOB mingw_cxx_headers /usr/lib/gcc/x86_64-w64-mingw32/*/include/c++)
if(NOT WIN32 AND mingw_cxx_headers)
  list(GET mingw_cxx_headers 0 mingw_cxx_headers)
  set(tidy_windows_port
    COMMAND ${CLANG_TIDY} ${tidy_quiet} ${windows_port} --
            --target=x86_64-w64-mingw32 -std=c++17 -isystem ${mingw_cxx_headers}
            -isystem ${mingw_cxx_headers}/x86_64-w64-mingw32 -I ${PROJECT_SOURCE_DIR}/src)
elseif(NOT WIN32)
  message(STATUS "lint: clang-tidy will not see the Windows port without mingw-w64's "
                 "C++ headers (apt-get install g++-mingw-w64-x86-64-posix)")
endif()

if(CLANG_FORMAT)
  add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${lint_sources} VERBATIM)
endif()

if(CLANG_FORMAT AND CLANG_TIDY AND CPPCHECK)
  # clang-tidy takes a second or more a file: one target each, so that the
  # build tool runs them side by side.
  set(tidy_targets "")
  foreach(unit ${tidy_units})
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${unit})
    string(MAKE_C_IDENTIFIER "tidy_${name}" target)
    add_custom_target(${target} COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} ${tidy_quiet} ${unit}
                      VERBATIM)
    list(APPEND tidy_targets ${target})
  endforeach()
  if(tidy_windows_port)
    add_custom_target(tidy_src_port_windows_cpp ${tidy_windows_port} VERBATIM)
    list(APPEND tidy_targets tidy_src_port_windows_cpp)
  endif()
  add_custom_target(lint
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${lint_sources}
    COMMAND ${CPPCHECK} --enable=warning,style,performance,portability --language=c++ --std=c++17
            --library=googletest --inline-suppr --error-exitcode=1 --quiet
            # A row's name is printed through a template cppcheck does not follow.
            --suppress=unusedStructMember:${PROJECT_SOURCE_DIR}/tests/*
            -I ${PROJECT_SOURCE_DIR}/src ${lint_units}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_dependencies(lint ${tidy_targets})
endif()
