# Helpers shared by every folder of the project.

# A library whose translation units register something from static initialisers: script
# class descriptions, engine class implementations, message definitions. Consumers link the
# interface target <name>, which pulls the whole archive in, so that nothing is dropped by
# the linker for being unreferenced. WHOLE_ARCHIVES names further static libraries that
# the interface pulls in whole as well: archives that cannot be linked on their own because
# they and this library call each other.
function(ormel_whole_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;WHOLE_ARCHIVES" ${ARGN})
  add_library(${name}_objects STATIC ${ARG_SOURCES})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_objects>")
  foreach(archive ${ARG_WHOLE_ARCHIVES})
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
  endforeach()
endfunction()

# Script classes describe themselves to the script runtime from static initialisers.
function(ormel_script_library name)
  ormel_whole_library(${name} ${ARGN})
endfunction()

# Engine classes hand their implementation to the class registry from static initialisers
# (ORMEL_IMPLEMENT_CLASS); without the whole archive a class keeps its placeholder factory.
function(ormel_engine_library name)
  ormel_whole_library(${name} ${ARGN})
endfunction()

# A test program: one CTest entry per program keeps the run short under the sanitizers.
function(ormel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

function(ormel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, so that areas can be added
# without touching a shared list. Targets are resolved at generation time, so order
# does not matter.
# Counts the program's calls to the engine's allocation entry points (EngineAllocationCount()
# of support/EngineAllocationCounter.h): the linker routes them through counting wrappers.
function(ormel_count_engine_allocations target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/support/EngineAllocationCounter.cpp)
  target_link_options(${target} PRIVATE
    -Wl,--wrap=_Z12NewWithLabelmjiPKci -Wl,--wrap=_Z15MallocWithLabelmijjPKci -Wl,--wrap=_Z16ReallocWithLabelPvmijjPKci)
endfunction()

macro(ormel_add_subdirectories)
  file(GLOB _ormel_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ormel_children)
  foreach(_child ${_ormel_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
