# damagecalc_library_checks: the standard library's own checks of every
# index into its strings, views and arrays, for the tests' build of the
# code, so that a read one past the end fails a test at once. Each library,
# and each version of LLVM's libc++, turns them on by a name of its own:
#   GCC's libstdc++   _GLIBCXX_ASSERTIONS
#   libc++ 14         _LIBCPP_DEBUG=0
#   libc++ 15 and 16  _LIBCPP_ENABLE_ASSERTIONS=1
#   libc++ 17         _LIBCPP_ENABLE_HARDENED_MODE=1
#   libc++ 18 on      _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE
# Giving every name at once does not work: 16 refuses _LIBCPP_DEBUG with an
# #error and 19 ignores it silently; 17 to 19 warn of
# _LIBCPP_ENABLE_ASSERTIONS, which fails a build that takes warnings as
# errors; 21 and later stop with an error on two of the old names. So which
# library and version this build has is asked of the compiler, and a unit
# test fails if the checks are off. Visual Studio's library checks in its
# debug build without being told.
add_library(damagecalc_library_checks INTERFACE)
if(MSVC)
  return()
endif()

include(CheckCXXSourceCompiles)
# Sets `result` when the library is libc++ of `version` (as _LIBCPP_VERSION
# gives it: 15000 for 15, 180000 for 18) or later.
function(damagecalc_libcxx_at_least version result)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_cxx_source_compiles("#include <cstddef>
#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION < ${version}
#error not this libc++
#endif
int main() { return 0; }" ${result})
endfunction()

damagecalc_libcxx_at_least(0 DAMAGECALC_LIBCXX)
if(DAMAGECALC_LIBCXX)
  damagecalc_libcxx_at_least(15000 DAMAGECALC_LIBCXX_15)
  damagecalc_libcxx_at_least(170000 DAMAGECALC_LIBCXX_17)
  damagecalc_libcxx_at_least(180000 DAMAGECALC_LIBCXX_18)
endif()

if(DAMAGECALC_LIBCXX_18)
  set(checks _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_EXTENSIVE)
elseif(DAMAGECALC_LIBCXX_17)
  set(checks _LIBCPP_ENABLE_HARDENED_MODE=1)
elseif(DAMAGECALC_LIBCXX_15)
  set(checks _LIBCPP_ENABLE_ASSERTIONS=1)
elseif(DAMAGECALC_LIBCXX)
  set(checks _LIBCPP_DEBUG=0)
else()
  set(checks _GLIBCXX_ASSERTIONS)
endif()
message(STATUS "The tests' standard library checks: ${checks}")
target_compile_definitions(damagecalc_library_checks INTERFACE ${checks})
