# ev_batch_sources(target): the target's files compiled in batches (CMake's unity build). A file
# spends most of its compile time on the same game, GoogleTest and system headers; a batch parses
# them once. Two files of one target may then not both define a name at file scope (an anonymous
# namespace is shared within a batch): such a name is defined once, in the header the files share.
function(ev_batch_sources target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${EV_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${EV_UNITY_BATCH_SIZE})
  # GCC takes a batched file for a header and warns when a type of its anonymous namespace is
  # the base of a test in a named one, which is only ever seen by that one batch.
  if(EV_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# ev_library(folder deps...): a static library ev_<folder> from every .cpp of the folder (a folder
# with no sources yet becomes an interface library, so dependants link it all the same).
function(ev_library folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(deps)
  foreach(d IN LISTS ARGN)
    list(APPEND deps ev_${d})
  endforeach()
  if(srcs)
    add_library(ev_${folder} STATIC ${srcs})
    if(EV_UNITY_LIBRARIES)
      ev_batch_sources(ev_${folder})
    endif()
    target_include_directories(ev_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(ev_${folder} PUBLIC ${deps})
  else()
    add_library(ev_${folder} INTERFACE)
    target_include_directories(ev_${folder} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(ev_${folder} INTERFACE ${deps})
  endif()
endfunction()

# ev_tsan_sources(srcs_var): keeps in the list only the test files that ThreadSanitizer's test
# preset runs a suite of (its name filter, read from CMakePresets.json), with the helper files that
# define no test at all; empty when no file has such a suite. The others are not compiled in the
# ThreadSanitizer build.
function(ev_tsan_sources srcs_var)
  file(READ ${PROJECT_SOURCE_DIR}/CMakePresets.json presets)
  string(JSON count LENGTH "${presets}" testPresets)
  math(EXPR last "${count} - 1")
  set(filter)
  foreach(i RANGE ${last})
    string(JSON name GET "${presets}" testPresets ${i} name)
    if(name STREQUAL "tsan")
      string(JSON filter GET "${presets}" testPresets ${i} filter include name)
    endif()
  endforeach()
  if(NOT filter)
    message(FATAL_ERROR "CMakePresets.json has no name filter for the tsan test preset")
  endif()
  set(kept)
  set(found FALSE)
  foreach(src IN LISTS ${srcs_var})
    file(STRINGS ${src} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    set(keep TRUE)
    if(tests)
      set(keep FALSE)
      foreach(line IN LISTS tests)
        if(line MATCHES "^[A-Z_]+\\(([A-Za-z0-9_]+),")
          if("${CMAKE_MATCH_1}.*" MATCHES "${filter}")
            set(keep TRUE)
            set(found TRUE)
          endif()
        endif()
      endforeach()
    endif()
    if(keep)
      list(APPEND kept ${src})
    endif()
  endforeach()
  if(NOT found)
    set(kept)
  endif()
  set(${srcs_var} ${kept} PARENT_SCOPE)
endfunction()

# The exit code of a test program whose every selected case was skipped (tests/support/TestMain.cpp);
# ctest reports such an entry as skipped.
set(EV_TEST_SKIP_CODE 77)

# ev_test_suite(folder libs...): one GoogleTest program per folder of tests/, registered with ctest
# as one entry per suite ("<Suite>.*", see cmake/GTestSuites.cmake), listed when it is linked.
function(ev_test_suite folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(libs)
  foreach(d IN LISTS ARGN)
    list(APPEND libs ev_${d})
  endforeach()
  if(EV_TSAN)
    ev_tsan_sources(srcs)
    if(NOT srcs)
      return()
    endif()
  endif()
  set(target test_${folder})
  add_executable(${target} ${srcs})
  ev_batch_sources(${target})
  # A test program's own files are compiled without optimisation whatever the build type: a batch
  # of them compiles in a third of the time it takes at -O2, and the game code they drive keeps
  # the build's optimisation (it is in the libraries).
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE ${libs} ev_testsupport GTest::gtest GTest::gmock)
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}> -DCTEST_FILE=${suites_file}
            -DTEST_WORKDIR=${PROJECT_BINARY_DIR} -DSKIP_CODE=${EV_TEST_SKIP_CODE}
            -P ${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  # ctest reads this file: the environment of the entries, then the list written at link time (a
  # program not built yet shows as one entry that fails).
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "set(EV_TEST_ENV [==[${EV_TEST_ENVIRONMENT}]==])\n"
    "if(EXISTS [==[${suites_file}]==])\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# ev_link_packages(target pkgs...): links packages whether the folder has sources yet or not.
function(ev_link_packages target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()
