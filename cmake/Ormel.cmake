# Helpers shared by every folder of the project.

# The project's libraries are static archives, except in a build configured with
# ORMEL_SHARED_LIBS, where each is a shared library of its own: the test builds, whose some 300
# test programs would otherwise each link the whole engine's archives (see docs/BUILD.md).
# Every library then exists once, in one file of the build's "lib" folder, and a test
# program's link is its own objects.
option(ORMEL_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(ORMEL_SHARED_LIBS)
  set(ORMEL_LIBRARY_TYPE SHARED)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  # A library is loaded for what its static initialisers register, which nothing names: none
  # may be dropped from a program for being unreferenced (GCC's driver asks the linker to).
  add_link_options(LINKER:--no-as-needed)
  # Inline member functions (the containers', the templates') stay inside the library that uses
  # them: exported, they are some nine in ten of the symbols, and every program start looks each
  # of them up again. No code compares the addresses of inline methods across libraries; static
  # variables of inline functions stay exported with both compilers, so each exists once. GCC
  # also compiles the release pass's optimised libraries in a tenth less CPU so (docs/BUILD.md).
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
else()
  set(ORMEL_LIBRARY_TYPE STATIC)
endif()

# A library whose translation units register something from static initialisers: script
# class descriptions, engine class implementations, message definitions. Consumers link the
# interface target <name>, which pulls the whole archive in, so that nothing is dropped by
# the linker for being unreferenced (a shared library is loaded whole). WHOLE_ARCHIVES names
# further static libraries that the interface pulls in whole as well: archives that cannot be
# linked on their own because they and this library call each other. ALWAYS_STATIC keeps the
# library an archive in a shared build too: the global operator new and delete must be
# defined in the program itself, ahead of every shared library in the symbol search (the
# sanitizers' runtime defines them too).
function(ormel_whole_library name)
  cmake_parse_arguments(ARG "ALWAYS_STATIC" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;WHOLE_ARCHIVES" ${ARGN})
  set(type ${ORMEL_LIBRARY_TYPE})
  if(ARG_ALWAYS_STATIC)
    set(type STATIC)
  endif()
  add_library(${name}_objects ${type} ${ARG_SOURCES})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  add_library(${name} INTERFACE)
  if(type STREQUAL "SHARED")
    target_link_libraries(${name} INTERFACE ${name}_objects ${ARG_WHOLE_ARCHIVES})
  else()
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_objects>")
    foreach(archive ${ARG_WHOLE_ARCHIVES})
      target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
    endforeach()
  endif()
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

# The compiler of the tests' own code (ORMEL_TEST_CXX_COMPILER, or the project's): its family and
# version, and the launchers its compiles go through (the compiler cache's, and one without the
# cache for the precompiled header), which the folders of the tests and of support/ take for their
# targets. Objects of the two compilers link into one program: both keep the platform's C++ ABI
# and use the same standard library.
macro(ormel_test_compiler)
  set(ORMEL_TEST_CXX_COMPILER_ID "${CMAKE_CXX_COMPILER_ID}")
  set(ORMEL_TEST_CXX_COMPILER_VERSION "${CMAKE_CXX_COMPILER_VERSION}")
  set(ORMEL_TEST_CXX_LAUNCHER "")
  set(ORMEL_TEST_CXX_LAUNCHER_UNCACHED "")
  if(ORMEL_TEST_CXX_COMPILER)
    find_program(_ormel_test_cxx "${ORMEL_TEST_CXX_COMPILER}" NO_CACHE)
    if(NOT _ormel_test_cxx)
      message(FATAL_ERROR "ORMEL_TEST_CXX_COMPILER: ${ORMEL_TEST_CXX_COMPILER} is not found")
    endif()
    execute_process(COMMAND "${_ormel_test_cxx}" --version OUTPUT_VARIABLE _ormel_version
      RESULT_VARIABLE _ormel_result)
    if(NOT _ormel_result EQUAL 0)
      message(FATAL_ERROR "ORMEL_TEST_CXX_COMPILER: ${_ormel_test_cxx} does not run")
    endif()
    if(_ormel_version MATCHES "clang version ([0-9.]+)")
      set(ORMEL_TEST_CXX_COMPILER_ID Clang)
    elseif(_ormel_version MATCHES "\\(GCC\\) ([0-9.]+)|g\\+\\+[^\n]* ([0-9.]+)")
      set(ORMEL_TEST_CXX_COMPILER_ID GNU)
    else()
      message(FATAL_ERROR "ORMEL_TEST_CXX_COMPILER: ${ORMEL_TEST_CXX_COMPILER} is neither clang nor GCC")
    endif()
    set(ORMEL_TEST_CXX_COMPILER_VERSION "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    set(ORMEL_TEST_CXX_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/compile-with.sh" "${_ormel_test_cxx}" ${_ormel_launcher} --)
    set(ORMEL_TEST_CXX_LAUNCHER_UNCACHED "${PROJECT_SOURCE_DIR}/cmake/compile-with.sh" "${_ormel_test_cxx}" --)
  endif()
endmacro()

# GoogleTest's and GoogleMock's headers take some two seconds of every test translation unit
# to parse, more than the code of a small test program's batch takes to generate: they are
# precompiled once a build, by a program that carries nothing else (so that no test's own
# definitions are in the header), and every test program uses that one precompiled header.
option(ORMEL_TEST_PCH "Precompile GoogleTest and GoogleMock once for every test program" ON)
function(ormel_test_pch_carrier)
  if(TARGET ormel_test_pch)
    return()
  endif()
  set(main "${PROJECT_BINARY_DIR}/test-pch/main.cpp")
  file(CONFIGURE OUTPUT "${main}" CONTENT "int main() { return 0; }\n")
  add_executable(ormel_test_pch EXCLUDE_FROM_ALL "${main}")
  target_link_libraries(ormel_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(ormel_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # GCC takes a precompiled header only where every macro it was made with is defined alike.
  # SDL's flags define _REENTRANT (which today's C library no longer reads) for most test
  # programs: it is defined for all of them and for the header.
  target_compile_definitions(ormel_test_pch PRIVATE _REENTRANT)
  # The precompiled header names the folder it was made in, so a clone in another folder makes
  # a header of other bytes: it is never taken from the compiler cache (it takes seconds), and
  # the cache judges the programs that use it by a checksum of what it was made from, the
  # headers' text and the compiler (ccache's pch_external_checksum), which is the same in
  # every clone.
  set_property(TARGET ormel_test_pch PROPERTY CXX_COMPILER_LAUNCHER "${ORMEL_TEST_CXX_LAUNCHER_UNCACHED}")
  set(codegen FALSE)
  set(ormel_test_header_uses FALSE)
  if(ORMEL_TEST_CXX_COMPILER_ID STREQUAL "Clang")
    # Without it the header records when it was made, and every use would be judged by that.
    target_compile_options(ormel_test_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    # The inline functions and templates of GoogleTest and GoogleMock that a test uses are
    # generated once, into an object of the header's own that every test program links, instead
    # of in every translation unit (a tenth of a test batch's compile at -O0).
    set(codegen TRUE)
    target_compile_options(ormel_test_pch PRIVATE -fpch-codegen)
    # What most test batches instantiate of the standard library and of GoogleTest for plain
    # types, instantiated in the header (CMake makes clang's headers with
    # -fpch-instantiate-templates): generated once into its object, not in every batch. Only
    # where the whole build is clang's: a header CMake makes for GCC's command line and the
    # launcher hands to clang leaves those templates to the header's object, which cannot
    # instantiate them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      set(ormel_test_header_uses TRUE)
      target_precompile_headers(ormel_test_pch PRIVATE "${PROJECT_SOURCE_DIR}/support/TestHeaderUses.h")
    endif()
  endif()
  file(GLOB_RECURSE headers /usr/include/gtest/*.h /usr/include/gmock/*.h)
  set(sum "${ORMEL_TEST_CXX_COMPILER_ID} ${ORMEL_TEST_CXX_COMPILER_VERSION} codegen=${codegen}\n")
  foreach(header IN LISTS headers)
    file(SHA256 "${header}" hash)
    string(APPEND sum "${hash} ${header}\n")
  endforeach()
  if(ormel_test_header_uses)
    # Named below the source tree, so that every clone writes the same sum.
    file(SHA256 "${PROJECT_SOURCE_DIR}/support/TestHeaderUses.h" hash)
    string(APPEND sum "${hash} support/TestHeaderUses.h\n")
  endif()
  string(SHA256 sum "${sum}")
  get_target_property(binary_dir ormel_test_pch BINARY_DIR)
  set(header "${binary_dir}/CMakeFiles/ormel_test_pch.dir/cmake_pch.hxx")
  # CMake names the header's file for the project's compiler, whichever compiler makes it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(made "${header}.pch")
  else()
    set(made "${header}.gch")
  endif()
  foreach(suffix pch gch)
    file(CONFIGURE OUTPUT "${header}.${suffix}.sum" CONTENT "${sum}\n")
  endforeach()
  if(codegen)
    # The header's object, compiled from the header with the code options of the tests: the
    # build type's and the folder's flags, generator expressions of the language taken as
    # plain options (the command compiles C++ only).
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    get_property(options DIRECTORY PROPERTY COMPILE_OPTIONS)
    list(TRANSFORM options REPLACE "^\\$<\\$<COMPILE_LANGUAGE:CXX>:(.*)>$" "\\1")
    list(FILTER options EXCLUDE REGEX "\\$<")
    list(FILTER options EXCLUDE REGEX "^-W")
    set(object "${PROJECT_BINARY_DIR}/test-pch/pch_code.o")
    if(ORMEL_TEST_CXX_COMPILER)
      set(compiler "${_ormel_test_cxx}")
    else()
      set(compiler "${CMAKE_CXX_COMPILER}")
    endif()
    # The compiler cache cannot judge a precompiled header as its input: the object is kept
    # under the header's sum and the options instead (KeptCompile.sh), for the next clone.
    add_custom_command(OUTPUT "${object}"
      COMMAND "${PROJECT_SOURCE_DIR}/cmake/KeptCompile.sh" "${made}.sum" "${PROJECT_SOURCE_DIR}"
        "${PROJECT_BINARY_DIR}" "${object}" "${made}" ${compiler} ${flags} ${options} -fPIE
      DEPENDS "${made}" "${made}.sum" "${PROJECT_SOURCE_DIR}/cmake/KeptCompile.sh"
      COMMENT "Generating the test header's code"
      VERBATIM)
    set_source_files_properties("${object}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_library(ormel_test_pch_code STATIC "${object}" "${PROJECT_SOURCE_DIR}/support/GTestChar8Printers.cpp")
    target_link_libraries(ormel_test_pch_code PRIVATE GTest::gtest)
    set_property(GLOBAL PROPERTY ORMEL_TEST_PCH_CODE ormel_test_pch_code)
  endif()
  # The programs name the header by its path below the build folder, where Ninja runs every
  # compile: the compiler cache makes a path below the source tree relative itself, but not one
  # handed on to the compiler behind -Xclang, and an absolute path would differ from clone to
  # clone and miss the cache every time.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    file(RELATIVE_PATH header "${PROJECT_BINARY_DIR}" "${header}")
    file(RELATIVE_PATH made "${PROJECT_BINARY_DIR}" "${made}")
  endif()
  if(ORMEL_TEST_CXX_COMPILER_ID STREQUAL "Clang")
    set(use "SHELL:-Xclang -include-pch -Xclang ${made}")
  else()
    set(use "SHELL:-include ${header}")
  endif()
  set_property(GLOBAL PROPERTY ORMEL_TEST_PCH_USE "${use}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TestCosts.cmake)

# A test program: one CTest entry per program, labelled with the program's name; one of the
# slowest starts ahead of the others (TestCosts.cmake).
#
# Folding (ORMEL_FOLD_TESTS): the test programs of a group are compiled into one executable,
# tests_<group>, in full batches, and each program's CTest entry runs that executable as the
# program (--ormel_program=<name>): its own test cases, its own main (support/TestMain.h), a
# process of its own. A program's group is FOLD <group>, or else the variable ORMEL_TEST_FOLD of
# its folder (set in a CMakeLists.txt, it holds for the sub-folders too); ALONE, or neither,
# keeps the program an executable of its own. The program's target still exists, outside the
# default build, so that the calls that follow ormel_test(...) in a CMakeLists.txt (its
# definitions, libraries, sources, dependencies) read as they do; the folded executable takes
# them over when the project is configured (ormel_fold_test_programs).
option(ORMEL_TEST_PROGRAMS_IN_ALL "Build the test programs with the default target" ON)
option(ORMEL_FOLD_TESTS "Compile the test programs of a group into one executable" ON)
function(ormel_test name)
  cmake_parse_arguments(ARG "ALONE" "FOLD" "SOURCES;LIBS" ${ARGN})
  set(group "")
  if(ORMEL_FOLD_TESTS AND NOT ARG_ALONE)
    if(ARG_FOLD)
      set(group "${ARG_FOLD}")
    elseif(ORMEL_TEST_FOLD)
      set(group "${ORMEL_TEST_FOLD}")
    endif()
  endif()
  if(group OR NOT ORMEL_TEST_PROGRAMS_IN_ALL)
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_property(TARGET ${name} PROPERTY ORMEL_TEST_CODE ON)
  if(ORMEL_TEST_PCH)
    ormel_test_pch_carrier()
    get_property(use GLOBAL PROPERTY ORMEL_TEST_PCH_USE)
    target_compile_options(${name} PRIVATE -Winvalid-pch "${use}")
    target_compile_definitions(${name} PRIVATE _REENTRANT)
    add_dependencies(${name} ormel_test_pch)
    get_property(code GLOBAL PROPERTY ORMEL_TEST_PCH_CODE)
    if(code)
      target_link_libraries(${name} PRIVATE ${code})
    endif()
  endif()
  if(group)
    ormel_fold_sees_imported_targets()
    # A program folds with those of its group whose sources register the same classes: a source
    # that defines classes at file scope (script classes, native classes, the stand-ins that
    # replace engine classes in the class registry, start-up callbacks) registers them in every
    # process of the executable it is compiled into, so programs with such sources share an
    # executable only with the programs that compile the same ones. The libraries a program
    # links do not part it from the others: an executable links its programs' libraries together.
    ormel_test_registering_sources(registering ${ARG_SOURCES})
    string(MAKE_C_IDENTIFIER "${group}" group)
    string(SHA1 key "${registering}")
    set_property(TARGET ${name} PROPERTY ORMEL_FOLD_REGISTERING "${registering}")
    get_property(keys GLOBAL PROPERTY ORMEL_FOLD_KEYS_${group})
    list(FIND keys "${key}" index)
    if(index EQUAL -1)
      list(LENGTH keys index)
      set_property(GLOBAL APPEND PROPERTY ORMEL_FOLD_KEYS_${group} "${key}")
    endif()
    if(index GREATER 0)
      math(EXPR index "${index} + 1")
      string(APPEND group "_${index}")
    endif()
    set_property(TARGET ${name} PROPERTY ORMEL_FOLDED_INTO tests_${group})
    get_property(groups GLOBAL PROPERTY ORMEL_FOLD_GROUPS)
    if(NOT group IN_LIST groups)
      set_property(GLOBAL APPEND PROPERTY ORMEL_FOLD_GROUPS ${group})
    endif()
    set_property(GLOBAL APPEND PROPERTY ORMEL_FOLD_MEMBERS_${group} ${name})
  endif()
  ormel_test_run(${name} ${name} --gtest_brief=1)
endfunction()

# The sources among the given ones that register classes at file scope (see ormel_test), as
# paths below the source tree, sorted. Each file is read once a configure.
function(ormel_test_registering_sources out)
  set(registering "")
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT path MATCHES "\\.(cpp|cc|mm)$")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${path}" id)
    get_property(known GLOBAL PROPERTY ORMEL_REGISTERS_${id} SET)
    if(NOT known)
      set(registers FALSE)
      if(EXISTS "${path}")
        file(STRINGS "${path}" hits LIMIT_COUNT 1
          REGEX "^[ \t]*(BREVIX_DEFINE_[A-Z_]+|ORMEL_IMPLEMENT_CLASS|ORMEL_RECORDING_CLASS|ORMEL_IMPLEMENT_TRANSFER)\\(|AddStartupCallback\\(")
        if(hits)
          set(registers TRUE)
        endif()
      endif()
      set_property(GLOBAL PROPERTY ORMEL_REGISTERS_${id} ${registers})
    endif()
    get_property(registers GLOBAL PROPERTY ORMEL_REGISTERS_${id})
    if(registers)
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      list(APPEND registering "${relative}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES registering)
  list(SORT registering)
  set(${out} "${registering}" PARENT_SCOPE)
endfunction()

# The folded executables are made in the top folder, where an imported target of another folder
# (pkg-config's, a package's) is not seen: a folder that defines a folded program, and each
# folder above it, make theirs global when they end.
function(ormel_fold_sees_imported_targets)
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  while(dir AND NOT dir STREQUAL PROJECT_SOURCE_DIR)
    get_property(deferred DIRECTORY "${dir}" PROPERTY ORMEL_FOLD_IMPORTS_DEFERRED)
    if(NOT deferred)
      set_property(DIRECTORY "${dir}" PROPERTY ORMEL_FOLD_IMPORTS_DEFERRED TRUE)
      cmake_language(DEFER DIRECTORY "${dir}" CALL ormel_make_imported_targets_global)
    endif()
    get_property(dir DIRECTORY "${dir}" PROPERTY PARENT_DIRECTORY)
  endwhile()
endfunction()

function(ormel_make_imported_targets_global)
  get_property(imported DIRECTORY PROPERTY IMPORTED_TARGETS)
  foreach(target IN LISTS imported)
    get_property(global TARGET ${target} PROPERTY IMPORTED_GLOBAL)
    if(NOT global)
      set_property(TARGET ${target} PROPERTY IMPORTED_GLOBAL TRUE)
    endif()
  endforeach()
endfunction()

# A CTest entry <entry> that runs the test program <program> with the arguments given, labelled
# with the program's name: the program's executable, or the folded executable that holds it.
function(ormel_test_run entry program)
  get_property(folded TARGET ${program} PROPERTY ORMEL_FOLDED_INTO)
  if(folded)
    add_test(NAME ${entry} COMMAND ${folded} --ormel_program=${program} ${ARGN})
  else()
    add_test(NAME ${entry} COMMAND ${program} ${ARGN})
  endif()
  set_tests_properties(${entry} PROPERTIES TIMEOUT 600 LABELS ${program})
  ormel_test_apply_cost(${entry})
endfunction()

# Makes the folded executables, once every program is defined: each takes its programs' sources
# (each once), libraries, include folders, definitions and dependencies, and a table of the
# programs with their sources (support/FoldedTestMain.cpp). The programs of a group must be
# compiled alike: the same compile and link options, and no definition of one name with two
# values (a path relative to each program's own build folder, where its test runs, differs from
# folder to folder).
function(ormel_fold_test_programs)
  get_property(groups GLOBAL PROPERTY ORMEL_FOLD_GROUPS)
  foreach(group IN LISTS groups)
    get_property(members GLOBAL PROPERTY ORMEL_FOLD_MEMBERS_${group})
    set(fold tests_${group})
    set(sources "")
    set(libraries "")
    set(includes "")
    set(definitions "")
    set(dependencies "")
    set(table "")
    set(first "")
    set(switches "")
    foreach(member IN LISTS members)
      ormel_relative_test_paths(${member})
      get_target_property(dir ${member} SOURCE_DIR)
      get_target_property(member_sources ${member} SOURCES)
      set(member_table "")
      set(member_paths "")
      foreach(source IN LISTS member_sources)
        if(source MATCHES "\\$<")
          message(FATAL_ERROR "${member}: a folded test program's sources are plain paths: ${source}")
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        if(path MATCHES "/support/(OperatorNewCounter|EngineAllocationCounter|HeapAllocationCounter)\\.cpp$")
          message(FATAL_ERROR "${member} counts allocations process-wide (${source}): it is kept ALONE")
        endif()
        list(APPEND sources "${path}")
        list(APPEND member_paths "${path}")
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        string(APPEND member_table "\"${relative}\", ")
      endforeach()
      string(MAKE_C_IDENTIFIER "${member}" id)
      string(APPEND table "const char* const ${id}[] = {${member_table}nullptr};\n")
      # The executable was chosen from the sources ormel_test(...) was given; a source added to
      # the program later that registers classes would reach the other programs of it.
      ormel_test_registering_sources(registering_now ${member_paths})
      get_target_property(registering_then ${member} ORMEL_FOLD_REGISTERING)
      if(NOT "${registering_now}" STREQUAL "${registering_then}")
        message(FATAL_ERROR "${member}: sources that register classes were added after ormel_test(...): "
          "${registering_now}; name them in its SOURCES")
      endif()
      foreach(property LINK_LIBRARIES INCLUDE_DIRECTORIES MANUALLY_ADDED_DEPENDENCIES)
        get_target_property(values ${member} ${property})
        if(values)
          if(property STREQUAL "LINK_LIBRARIES")
            list(APPEND libraries ${values})
          elseif(property STREQUAL "INCLUDE_DIRECTORIES")
            list(APPEND includes ${values})
          else()
            list(APPEND dependencies ${values})
          endif()
        endif()
      endforeach()
      get_target_property(member_definitions ${member} COMPILE_DEFINITIONS)
      foreach(definition IN LISTS member_definitions)
        if(NOT definition)
          continue()
        endif()
        string(REGEX REPLACE "=.*" "" definition_name "${definition}")
        get_property(seen GLOBAL PROPERTY ORMEL_FOLD_DEFINITION_${group}_${definition_name})
        get_property(seen_in GLOBAL PROPERTY ORMEL_FOLD_DEFINITION_BY_${group}_${definition_name})
        if(seen AND NOT seen STREQUAL definition)
          message(FATAL_ERROR "Folded test programs ${seen_in} and ${member} (tests_${group}) define ${definition_name} "
            "differently: give one of them another group, or ALONE")
        endif()
        # A definition without a value switches code: every program of the group is compiled with
        # it, so it must be every program's.
        if(NOT definition MATCHES "=" AND NOT definition STREQUAL "_REENTRANT")
          list(APPEND switches "${definition}")
          list(APPEND switched_by_${definition} ${member})
        endif()
        set_property(GLOBAL PROPERTY ORMEL_FOLD_DEFINITION_${group}_${definition_name} "${definition}")
        set_property(GLOBAL PROPERTY ORMEL_FOLD_DEFINITION_BY_${group}_${definition_name} "${member}")
        list(APPEND definitions "${definition}")
      endforeach()
      foreach(property COMPILE_OPTIONS LINK_OPTIONS)
        get_target_property(values ${member} ${property})
        if(NOT first)
          set(first_${property} "${values}")
        elseif(NOT "${values}" STREQUAL "${first_${property}}")
          message(FATAL_ERROR "Folded test programs ${first} and ${member} (tests_${group}) differ in ${property}: "
            "name every library in the LIBS of ormel_test(...), or give one of them another group, or ALONE")
        endif()
      endforeach()
      if(NOT first)
        set(first ${member})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES switches)
    list(LENGTH members member_count)
    foreach(switch IN LISTS switches)
      list(REMOVE_DUPLICATES switched_by_${switch})
      list(LENGTH switched_by_${switch} count)
      if(NOT count EQUAL member_count)
        message(FATAL_ERROR "Folded test program ${switched_by_${switch}} (tests_${group}) is compiled with ${switch}, "
          "which the other programs of its group are not: give it another group, or ALONE")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(REMOVE_DUPLICATES libraries)
    list(REMOVE_DUPLICATES includes)
    list(REMOVE_DUPLICATES definitions)
    list(REMOVE_DUPLICATES dependencies)

    string(APPEND table "} // namespace\n\nconst ormel::test::FoldedProgram ormel::test::kFoldedPrograms[] = {\n")
    foreach(member IN LISTS members)
      string(MAKE_C_IDENTIFIER "${member}" id)
      string(APPEND table "    {\"${member}\", ${id}},\n")
    endforeach()
    string(APPEND table "    {nullptr, nullptr},\n};\n")
    set(table_file "${PROJECT_BINARY_DIR}/folded/${fold}/programs.cpp")
    file(CONFIGURE OUTPUT "${table_file}" CONTENT
      "// Written by CMake: the test programs of ${fold}.\n#include \"support/FoldedTestTable.h\"\n\nnamespace\n{\n${table}")

    if(ORMEL_TEST_PROGRAMS_IN_ALL)
      add_executable(${fold} ${sources} "${PROJECT_SOURCE_DIR}/support/FoldedTestMain.cpp" "${table_file}")
    else()
      add_executable(${fold} EXCLUDE_FROM_ALL ${sources} "${PROJECT_SOURCE_DIR}/support/FoldedTestMain.cpp" "${table_file}")
    endif()
    if(ORMEL_TEST_CXX_LAUNCHER)
      set_property(TARGET ${fold} PROPERTY CXX_COMPILER_LAUNCHER "${ORMEL_TEST_CXX_LAUNCHER}")
    endif()
    set_target_properties(${fold} PROPERTIES
      ORMEL_TEST_CODE ON
      RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests"
      COMPILE_OPTIONS "${first_COMPILE_OPTIONS}"
      LINK_OPTIONS "${first_LINK_OPTIONS}"
      INCLUDE_DIRECTORIES "${includes}")
    if(NOT first_COMPILE_OPTIONS)
      set_property(TARGET ${fold} PROPERTY COMPILE_OPTIONS "")
    endif()
    if(NOT first_LINK_OPTIONS)
      set_property(TARGET ${fold} PROPERTY LINK_OPTIONS "")
    endif()
    target_link_libraries(${fold} PRIVATE ${libraries})
    target_compile_definitions(${fold} PRIVATE ${definitions} ORMEL_FOLDED_TESTS)
    if(dependencies)
      add_dependencies(${fold} ${dependencies})
    endif()
  endforeach()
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
  if(ORMEL_SHARED_LIBS)
    # The wrapping below reaches only the program's own calls, not the engine libraries'.
    target_compile_definitions(${target} PRIVATE ORMEL_COUNT_BY_INTERPOSITION)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  else()
    target_link_options(${target} PRIVATE
      -Wl,--wrap=_Z12NewWithLabelmjiPKci -Wl,--wrap=_Z15MallocWithLabelmijjPKci -Wl,--wrap=_Z16ReallocWithLabelPvmijjPKci)
  endif()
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

# Batched compilation: the C++ sources of every library and program of the project are
# compiled in batches, each batch one translation unit that includes its sources, so that the
# code of the headers' inline functions and templates is generated once a batch instead of
# once a file. The engine's libraries, tools and player take ORMEL_LIBRARY_BATCH_SIZE sources
# a batch; the tests' code (the test programs, their folded executables and the fixtures of
# tests/ and support/) ORMEL_TEST_BATCH_SIZE (docs/BUILD.md, "Batched compilation", has what
# each size costs). CMake's own batched-build option does the same but writes absolute paths
# into its batch files, so a clone in another folder never meets the compiler cache; these
# batches include their sources by their path below the source tree, and read the same
# wherever it lies. A source that cannot share a translation unit carries the source property
# ORMEL_NOT_BATCHED, set next to it with a one-line reason.
option(ORMEL_BATCHED "Compile sources in batches, one translation unit a batch" ON)
set(ORMEL_LIBRARY_BATCH_SIZE 64 CACHE STRING "Sources in one batch of the engine's libraries, tools and player")
set(ORMEL_TEST_BATCH_SIZE 32 CACHE STRING "Sources in one batch of the test programs and their fixtures")

function(ormel_batch_target target)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|SHARED_LIBRARY)$")
    return()
  endif()
  # A folded test program is compiled in its folded executable's batches.
  get_property(folded TARGET ${target} PROPERTY ORMEL_FOLDED_INTO)
  if(folded)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_property(test_code TARGET ${target} PROPERTY ORMEL_TEST_CODE)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" NORMALIZE in_project)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
  if(test_code OR (in_project AND folder MATCHES "^(tests|support)(/|$)"))
    set(size ${ORMEL_TEST_BATCH_SIZE})
  else()
    set(size ${ORMEL_LIBRARY_BATCH_SIZE})
  endif()
  set(batched "")
  set(kept "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      list(APPEND kept "${source}")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
    get_source_file_property(alone "${path}" DIRECTORY "${dir}" ORMEL_NOT_BATCHED)
    if(inside AND path MATCHES "\\.(cpp|cc|cxx)$" AND NOT alone)
      list(APPEND batched "${path}")
    else()
      list(APPEND kept "${path}")
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(batch_files "")
  math(EXPR last "(${count} - 1) / ${size}")
  foreach(index RANGE ${last})
    math(EXPR first "${index} * ${size}")
    list(SUBLIST batched ${first} ${size} members)
    set(content "")
    foreach(path IN LISTS members)
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(file "${PROJECT_BINARY_DIR}/batches/${target}/batch_${index}.cpp")
    file(CONFIGURE OUTPUT "${file}" CONTENT "${content}")
    list(APPEND batch_files "${file}")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batch_files})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# A test program learns where its data, corpora and helper programs are through compile
# definitions. Written absolute, they would make its objects differ from clone to clone and the
# compiler cache would never serve them; they are handed over relative to the folder the test
# runs in, its build folder, where ctest starts it (run a test program by hand from there too).
function(ormel_relative_test_paths target)
  get_target_property(type ${target} TYPE)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT type STREQUAL "EXECUTABLE" OR NOT definitions)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(rewritten "")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES "^([A-Za-z0-9_]+)=\"(.*)\"$")
      set(name "${CMAKE_MATCH_1}")
      set(value "${CMAKE_MATCH_2}")
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${value}" in_tree)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${value}" in_build)
      if(in_tree OR in_build OR value MATCHES "^\\$<TARGET_FILE:[^>]*>$")
        set(definition "${name}=\"$<PATH:RELATIVE_PATH,${value},${binary_dir}>\"")
      endif()
    endif()
    list(APPEND rewritten "${definition}")
  endforeach()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
endfunction()

# The data builder a test program runs to write its data folder, as a program of its own
# (ORMEL_DATABUILDER_PROGRAM in the test's code). By default it is this build's. With
# ORMEL_DATABUILDER_BUILD it is the one of another build folder of this source tree: the
# ThreadSanitizer build's tests run the builder for its output alone, no thread they check runs
# in it, and built here it would compile the builder and the libraries only it links (the demo
# levels, the game's data, the baking of navigation meshes) with ThreadSanitizer. That folder's
# builder is brought up to date before the programs that run it are built (a step that does
# nothing when it is current, as when the test command has just built that folder), so the
# builder they run is always this tree's.
set(ORMEL_DATABUILDER_BUILD "" CACHE PATH
  "A build folder of this source tree whose data builder the tests run instead of building one here")
function(ormel_test_runs_databuilder target)
  if(NOT ORMEL_DATABUILDER_BUILD)
    add_dependencies(${target} ormel_databuilder_app)
    target_compile_definitions(${target} PRIVATE ORMEL_DATABUILDER_PROGRAM="$<TARGET_FILE:ormel_databuilder_app>")
    return()
  endif()
  if(NOT TARGET ormel_databuilder_elsewhere)
    get_filename_component(folder "${ORMEL_DATABUILDER_BUILD}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    set(source "")
    if(EXISTS "${folder}/CMakeCache.txt")
      file(STRINGS "${folder}/CMakeCache.txt" source REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
      string(REGEX REPLACE "^[^=]*=" "" source "${source}")
    endif()
    if(NOT source STREQUAL PROJECT_SOURCE_DIR)
      message(FATAL_ERROR "ORMEL_DATABUILDER_BUILD: ${folder} is not a configured build folder of "
        "${PROJECT_SOURCE_DIR}")
    endif()
    if(folder STREQUAL PROJECT_BINARY_DIR)
      message(FATAL_ERROR "ORMEL_DATABUILDER_BUILD names this build folder itself")
    endif()
    add_custom_target(ormel_databuilder_elsewhere
      COMMAND "${CMAKE_COMMAND}" --build "${folder}" --target ormel_databuilder_app
      COMMENT "The data builder of ${folder}, brought up to date"
      USES_TERMINAL VERBATIM)
    set_property(TARGET ormel_databuilder_elsewhere PROPERTY ORMEL_PROGRAM
      "${folder}/tools/databuilder/ormel_databuilder")
  endif()
  get_target_property(program ormel_databuilder_elsewhere ORMEL_PROGRAM)
  add_dependencies(${target} ormel_databuilder_elsewhere)
  target_compile_definitions(${target} PRIVATE ORMEL_DATABUILDER_PROGRAM="${program}")
endfunction()

# Batches every target defined in a folder and its sub-folders and makes their test paths
# relative.
function(ormel_batch_folder folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    ormel_batch_target(${target})
    ormel_relative_test_paths(${target})
  endforeach()
  get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    ormel_batch_folder("${child}")
  endforeach()
endfunction()
