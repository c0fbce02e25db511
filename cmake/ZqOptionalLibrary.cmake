# zq_optional_library(<target> <pkg-config module> <macro>)
#
# For a library the platform opens only when it is needed (platform/kernel/
# optional_library.h): gives <target> the library's headers and compile flags but not the
# library itself, and defines <macro> as the soname to open, read from the library file the
# linker would have taken, so that the run-time open finds the version built against.
function(zq_optional_library target module macro)
  pkg_check_modules(ZQOPT_${macro} REQUIRED QUIET ${module})
  list(GET ZQOPT_${macro}_LINK_LIBRARIES 0 file)
  if(NOT ZQOPT_${macro}_SONAME_OF STREQUAL file)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT dump MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
      message(FATAL_ERROR "No soname found in ${file} (${module})")
    endif()
    set(ZQOPT_${macro}_SONAME ${CMAKE_MATCH_1} CACHE INTERNAL "")
    set(ZQOPT_${macro}_SONAME_OF ${file} CACHE INTERNAL "")
  endif()
  target_include_directories(${target} PRIVATE ${ZQOPT_${macro}_INCLUDE_DIRS})
  target_compile_options(${target} PRIVATE ${ZQOPT_${macro}_CFLAGS_OTHER})
  target_compile_definitions(${target} PRIVATE ${macro}="${ZQOPT_${macro}_SONAME}")
endfunction()
