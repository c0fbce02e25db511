# zq_add_program(NAME RESOURCES script SOURCES ...): a program of the suite. The file on
# disk is the lower-case program name; WinExec("NAME.EXE") finds it in the bin directory.
function(zq_add_program name)
  cmake_parse_arguments(P "" "RESOURCES" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE zqentry zqplatform ${P_LIBS})
  if(P_RESOURCES)
    zq_add_resources(${name} ${P_RESOURCES})
  endif()
endfunction()
