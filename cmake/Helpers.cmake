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
    target_include_directories(ev_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(ev_${folder} PUBLIC ${deps})
  else()
    add_library(ev_${folder} INTERFACE)
    target_include_directories(ev_${folder} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(ev_${folder} INTERFACE ${deps})
  endif()
endfunction()

# ev_test_suite(folder libs...): one GoogleTest program per folder of tests/, registered with ctest.
function(ev_test_suite folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(libs)
  foreach(d IN LISTS ARGN)
    list(APPEND libs ev_${d})
  endforeach()
  add_executable(test_${folder} ${srcs})
  # Test files spend most of their compile time on the same GoogleTest and game headers: built in
  # batches, each batch parses them once. A name two files of a folder both define at file scope
  # is then a clash; such names belong in the folder's shared test header.
  set_target_properties(test_${folder} PROPERTIES UNITY_BUILD ${EV_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${EV_UNITY_BATCH_SIZE})
  target_link_libraries(test_${folder} PRIVATE ${libs} ev_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${folder} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${EV_TEST_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60)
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
