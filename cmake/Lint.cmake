# `format` rewrites the sources in the project's style; `lint` fails on any
# unformatted file, any clang-tidy finding or any cppcheck finding.
file(GLOB_RECURSE lint_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.cpp)
set(lint_units ${lint_sources})
list(FILTER lint_units INCLUDE REGEX "\\.cpp$")

find_program(CLANG_FORMAT clang-format)
find_program(CLANG_TIDY clang-tidy)
find_program(CPPCHECK cppcheck)

if(CLANG_FORMAT)
  add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${lint_sources} VERBATIM)
endif()

if(CLANG_FORMAT AND CLANG_TIDY AND CPPCHECK)
  add_custom_target(lint
    COMMAND ${CLANG_FORMAT} --dry-run --Werror ${lint_sources}
    COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet ${lint_units}
    COMMAND ${CPPCHECK} --enable=warning,style,performance,portability --language=c++ --std=c++17
            --library=googletest --inline-suppr --error-exitcode=1 --quiet
            # A row's name is printed through a template cppcheck does not follow.
            --suppress=unusedStructMember:${PROJECT_SOURCE_DIR}/tests/*
            -I ${PROJECT_SOURCE_DIR}/src ${lint_units}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
endif()
