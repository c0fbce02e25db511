# Unit tests and fuzz targets.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# zq_add_test_dir(NAME DIR LIBS...): every *.cpp in DIR becomes one test program NAME.
function(zq_add_test_dir name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZQ_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# zq_add_fuzzer(NAME SOURCE CORPUS_DIR LIBS...): a target whose entry point is
# LLVMFuzzerTestOneInput. With ZQ_FUZZ it is a libFuzzer program; otherwise it is linked
# with a driver that feeds it every file of the corpus, and that run is a test.
function(zq_add_fuzzer name source corpus)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(ZQ_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/testsupport/fuzz_replay.cpp)
  endif()
  add_test(NAME ${name}.corpus COMMAND ${name} ${corpus})
  # scripts/fuzz builds only these.
  if(NOT TARGET zq_fuzzers)
    add_custom_target(zq_fuzzers)
  endif()
  add_dependencies(zq_fuzzers ${name})
endfunction()
