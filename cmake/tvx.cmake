# Helpers shared by every folder's CMakeLists.txt.

# tvx_library(NAME [SOURCES...] [DEPS libs...]): one static library per folder. Without SOURCES it
# takes every .cpp of the folder, so adding a file needs no edit here.
function(tvx_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TVX_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# tvx_test(NAME [SOURCES...] [DEPS libs...]): one GoogleTest program; every test in it becomes a ctest.
# Without SOURCES it takes every *_test.cpp of the folder.
function(tvx_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} tvx_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The program folder (cfg/, cat/, album/, gfx/, resource/, docs/, share/, tmp/) beside the executables.
function(tvx_assemble_program_folder)
  set(out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  foreach(sub cfg cat album gfx resource docs share tmp)
    file(MAKE_DIRECTORY ${out}/${sub})
  endforeach()
  add_custom_target(program_folder ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${out}
    COMMENT "Assembling the program folder")
endfunction()
