# quillmark_fuzz_target(NAME SOURCES file... [LIBS lib...] [DEPENDS target...])
#
# A fuzz target is built by every build, so that it cannot stop compiling or
# linking unnoticed. With clang and QUILLMARK_FUZZ it is a libFuzzer program
# (with AddressSanitizer and UndefinedBehaviorSanitizer); otherwise the
# replay main runs the inputs it is given once each, and the tests run it on
# its seeds and on the fixtures of its code's tests (tests/fuzz/).
set(QUILLMARK_LIBFUZZER OFF)
if(QUILLMARK_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(QUILLMARK_LIBFUZZER ON)
    # Every library a target links is instrumented too, so that the fuzzer
    # sees the coverage of the code it reaches (the vendored Publisher
    # reader, the page collector...), not only of the target's own sources.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
  else()
    message(WARNING "QUILLMARK_FUZZ needs clang: the fuzz targets replay their inputs instead")
  endif()
endif()

function(quillmark_fuzz_target name)
  cmake_parse_arguments(FUZZ "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${FUZZ_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBS})
  if(QUILLMARK_LIBFUZZER)
    set(flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_compile_options(${name} PRIVATE ${flags} -g -O1)
    target_link_options(${name} PRIVATE ${flags})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
  endif()
  if(FUZZ_DEPENDS)
    add_dependencies(${name} ${FUZZ_DEPENDS})
  endif()
endfunction()
