# `format` rewrites the sources in the project's style; `lint` fails on any
# unformatted file, any clang-tidy finding or any cppcheck finding.
file(GLOB_RECURSE lint_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
  ${PROJECT_SOURCE_DIR}/bench/*.cpp)
set(lint_units ${lint_sources})
list(FILTER lint_units INCLUDE REGEX "\\.cpp$")
# clang-tidy reads how each file is compiled from this build, which compiles
# only its own system's port, and neither the Windows port's test nor the
# benchmark: those are linted with flags of their own below. It prints its
# findings and nothing else: with carets off in the compiler it runs (not in
# its own findings), it no longer counts the warnings it suppresses in
# headers ("N warnings generated").
set(tidy_quiet --quiet --extra-arg=-fno-caret-diagnostics)
set(windows_sources ${PROJECT_SOURCE_DIR}/src/port_windows.cpp
                    ${PROJECT_SOURCE_DIR}/tests/port_windows_test.cpp)
set(posix_sources ${PROJECT_SOURCE_DIR}/src/port_posix.cpp
                  ${PROJECT_SOURCE_DIR}/tests/port_posix_test.cpp)
set(benchmark_source ${PROJECT_SOURCE_DIR}/bench/calculate_benchmark.cpp)
set(web_sources ${PROJECT_SOURCE_DIR}/src/port_web.cpp ${PROJECT_SOURCE_DIR}/src/recall_web.cpp)
set(tidy_units ${lint_units})
list(REMOVE_ITEM tidy_units ${benchmark_source} ${web_sources})
if(WIN32)
  list(REMOVE_ITEM tidy_units ${posix_sources})
else()
  list(REMOVE_ITEM tidy_units ${windows_sources})
endif()

find_program(CLANG_FORMAT clang-format)
find_program(CLANG_TIDY clang-tidy)
find_program(CPPCHECK cppcheck)

# Elsewhere, the Windows port and its test are linted as the mingw-w64
# cross compiler sees them, when that is installed, with the GoogleTest
# headers that the Windows build compiles its tests with.
set(tidy_windows "")
file(GLOB mingw_cxx_headers /usr/lib/gcc/x86_64-w64-mingw32/*/include/c++)
if(NOT WIN32 AND CLANG_TIDY AND mingw_cxx_headers AND EXISTS /usr/src/googletest)
  list(GET mingw_cxx_headers 0 mingw_cxx_headers)
  foreach(unit ${windows_sources})
    list(APPEND tidy_windows
      COMMAND ${CLANG_TIDY} ${tidy_quiet} ${unit} --
              --target=x86_64-w64-mingw32 -std=c++${CMAKE_CXX_STANDARD}
              -isystem ${mingw_cxx_headers} -isystem ${mingw_cxx_headers}/x86_64-w64-mingw32
              -isystem /usr/src/googletest/googletest/include
              -I ${PROJECT_SOURCE_DIR}/src -I ${PROJECT_SOURCE_DIR}/tests)
  endforeach()
elseif(NOT WIN32 AND CLANG_TIDY)
  message(STATUS "lint: clang-tidy will not see the Windows port without mingw-w64's "
                 "C++ headers and GoogleTest's sources "
                 "(apt-get install g++-mingw-w64-x86-64-posix googletest)")
endif()
# What cppcheck checks, at the build's standard, in every run of it.
set(cppcheck_options --enable=warning,style,performance,portability --language=c++
                     --std=c++${CMAKE_CXX_STANDARD} --inline-suppr --error-exitcode=1 --quiet
                     -I ${PROJECT_SOURCE_DIR}/src)
# The browser's sources as Emscripten compiles them, with the headers of its
# system, when they are installed: cppcheck reads them apart, with them, as
# their macros hold JavaScript; without them, only clang-format reads them.
set(cppcheck_units ${lint_units})
list(REMOVE_ITEM cppcheck_units ${web_sources})
set(tidy_web "")
set(cppcheck_web "")
set(emscripten_sysroot /usr/share/emscripten/cache/sysroot)
if(EXISTS ${emscripten_sysroot}/include/emscripten.h)
  set(cppcheck_web COMMAND ${CPPCHECK} ${cppcheck_options} -I ${emscripten_sysroot}/include
                           ${web_sources})
  # For wasm32, clang-tidy 14 takes perso.h's declarations of the record,
  # which have no initializer, for definitions initialized at run time.
  set(tidy_web
    COMMAND ${CLANG_TIDY} ${tidy_quiet} --checks=-bugprone-dynamic-static-initializers
            ${web_sources} --
            --target=wasm32-unknown-emscripten --sysroot=${emscripten_sysroot}
            -std=c++${CMAKE_CXX_STANDARD} -I ${PROJECT_SOURCE_DIR}/src)
elseif(CLANG_TIDY)
  message(STATUS "lint: clang-tidy will not see the browser's port without Emscripten's "
                 "headers (apt-get install emscripten)")
endif()
# The benchmark with the standard and the headers its own build gives it.
set(tidy_benchmark
  COMMAND ${CLANG_TIDY} ${tidy_quiet} ${benchmark_source} --
          -std=c++${CMAKE_CXX_STANDARD} -I ${PROJECT_SOURCE_DIR}/src)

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
  if(tidy_windows)
    add_custom_target(tidy_windows ${tidy_windows} VERBATIM)
    list(APPEND tidy_targets tidy_windows)
  endif()
  if(tidy_web)
    add_custom_target(tidy_web ${tidy_web} VERBATIM)
    list(APPEND tidy_targets tidy_web)
  endif()
  add_custom_target(tidy_benchmark ${tidy_benchmark} VERBATIM)
  list(APPEND tidy_targets tidy_benchmark)
  add_custom_target(lint
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${lint_sources}
    COMMAND ${CPPCHECK} ${cppcheck_options} --library=googletest
            # A row's name is printed through a template cppcheck does not follow.
            --suppress=unusedStructMember:${PROJECT_SOURCE_DIR}/tests/*
            # cppcheck 2.22 asks the tests' rows, aggregates each initialised
            # whole, for a constructor that sets every member.
            --suppress=uninitMemberVarNoCtor:${PROJECT_SOURCE_DIR}/tests/*
            # cppcheck 2.17 notes that it follows only so many branches, a
            # note that alone fails the run; the option to follow them all is
            # unknown to cppcheck 2.10.
            --suppress=normalCheckLevelMaxBranches
            ${cppcheck_units}
    ${cppcheck_web}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_dependencies(lint ${tidy_targets})
else()
  # A lint that cannot run says which tool it lacks, rather than not being.
  set(missing "")
  foreach(tool CLANG_FORMAT CLANG_TIDY CPPCHECK)
    if(NOT ${tool})
      string(TOLOWER ${tool} name)
      string(REPLACE _ - name ${name})
      list(APPEND missing ${name})
    endif()
  endforeach()
  list(JOIN missing " " missing)
  add_custom_target(lint
    COMMAND ${CMAKE_COMMAND} -E echo "lint needs ${missing}: apt-get install ${missing}, then configure again (cmake --preset dev)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
