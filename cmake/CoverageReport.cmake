# Run with cmake -P after the tests of a build made with clang's
# -fprofile-instr-generate -fcoverage-mapping: merges the profiles the tests
# wrote and prints line and branch coverage of src/.
#   -DPROFILES=<folder of .profraw files> -DSOURCES=<src folder>
#   -DOBJECTS=<program;test program> -DLLVM_PROFDATA=... -DLLVM_COV=...
file(GLOB raw_profiles ${PROFILES}/*.profraw)
if(NOT raw_profiles)
  message(FATAL_ERROR "No profiles in ${PROFILES}: run the tests first")
endif()
set(merged ${PROFILES}/merged.profdata)
execute_process(COMMAND ${LLVM_PROFDATA} merge -sparse ${raw_profiles} -o ${merged}
                COMMAND_ERROR_IS_FATAL ANY)
# The next test run starts afresh.
file(REMOVE ${raw_profiles})
list(POP_FRONT OBJECTS first)
list(TRANSFORM OBJECTS PREPEND "-object=")
execute_process(COMMAND ${LLVM_COV} report ${first} ${OBJECTS} -instr-profile=${merged}
                        -show-region-summary=false ${SOURCES}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LLVM_COV} show ${first} ${OBJECTS} -instr-profile=${merged}
                        -show-line-counts-or-regions -show-branches=count
                        -format=html -output-dir=${PROFILES}/html ${SOURCES}
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Annotated sources: ${PROFILES}/html/index.html")
