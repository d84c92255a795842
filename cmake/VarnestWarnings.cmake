# Warnings for our own targets only; dependencies keep their own settings.
# VARNEST_STRICT turns them into errors, as CI builds with both compilers.
option(VARNEST_STRICT "Treat warnings of our own targets as errors" OFF)

function(varnest_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(VARNEST_STRICT)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC's guess at uninitialised values follows inlining, and under
    # ThreadSanitizer's instrumentation it flags a local inside Boost.Geometry
    # that is always set before use; it stays a warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
  endif()
endfunction()
