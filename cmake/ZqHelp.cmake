# zq_add_help_pages(FILE...): help pages of a program, copied to the "help" directory
# beside the programs, where WinHelp finds "NAME.HLP" as "name.html".
function(zq_add_help_pages)
  foreach(page ${ARGN})
    get_filename_component(name ${page} NAME)
    configure_file(${page} ${CMAKE_BINARY_DIR}/bin/help/${name} COPYONLY)
  endforeach()
endfunction()
