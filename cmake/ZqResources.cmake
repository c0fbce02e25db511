# zq_add_resources(TARGET SCRIPT): compiles a resource script with our resource compiler
# and embeds the result in TARGET's ".winres" section.
#
# The script goes through the C preprocessor first (its folder and platform/include on the
# include path, RC_INVOKED defined, line markers kept so that zqrc reports the script's own
# lines), then through zqrc, which writes TARGET.res and a depfile naming the script, the
# headers it included and every file it read. A small assembler file pulls TARGET.res into
# the section with .incbin.
function(zq_add_resources target script)
  get_filename_component(script_abs ${script} ABSOLUTE)
  get_filename_component(script_dir ${script_abs} DIRECTORY)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.resources)
  set(preprocessed ${out_dir}/${target}.rc.i)
  set(res ${out_dir}/${target}.res)
  set(asm ${out_dir}/${target}_winres.S)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_C_COMPILER} -E -x c -undef -DRC_INVOKED
            -I${script_dir} -I${CMAKE_SOURCE_DIR}/platform/include
            -o ${preprocessed} ${script_abs}
    COMMAND zqrc -I ${script_dir} --depfile ${res}.d -o ${res} ${preprocessed}
    DEPENDS ${script_abs} zqrc
    DEPFILE ${res}.d
    WORKING_DIRECTORY ${script_dir}
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  file(CONFIGURE OUTPUT ${asm} CONTENT
"/* The resources of ${target}, made by zqrc from ${script}. */
    .section .winres,\"a\"
    .balign 16
    .incbin \"${res}\"
    .section .note.GNU-stack,\"\",@progbits
")
  set_source_files_properties(${asm} PROPERTIES LANGUAGE ASM OBJECT_DEPENDS ${res})
  target_sources(${target} PRIVATE ${asm})
endfunction()
