# travesan_warnings(<target> [STRICT])
# Every target of ours builds clean under these; STRICT adds -Wconversion for platform code.
function(travesan_warnings target)
  cmake_parse_arguments(ARG "STRICT" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ARG_STRICT)
    target_compile_options(${target} PRIVATE -Wconversion)
  endif()
endfunction()
