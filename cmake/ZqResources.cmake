# zq_add_resources(TARGET SCRIPT): compiles a resource script with our resource compiler
# and embeds the result in TARGET's ".winres" section.
function(zq_add_resources target script)
  # Filled in with the resource compiler.
endfunction()
