# Shared warning set: every target of the project builds clean under it, and
# with QZ_WERROR a warning fails the build.
function(qz_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QZ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qz_library(<name> [QT <components>...] [DEPS <targets>...])
# Sources are the folder's .cpp/.h files, those of its feature sub-folders
# (publisher/core/analysis, ...) included; a folder's core library links no
# QtWidgets, which keeps its logic testable without a display.
function(qz_library name)
  cmake_parse_arguments(ARG "" "DIR" "QT;DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/\\.#")
  set(scope PUBLIC)
  if(NOT sources MATCHES "\\.cpp")
    # A folder whose pieces have not landed yet still gives its dependants a target.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name} STATIC ${sources})
    qz_warnings(${name})
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  foreach(component IN LISTS ARG_QT)
    target_link_libraries(${name} ${scope} Qt6::${component})
  endforeach()
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
endfunction()

# qz_test(<folder>.<name> SOURCES <files> DEPS <targets> [GUI])
# One executable per test file group; CTest names it folder.name so that a
# reader of the summary sees what is covered. GUI tests get a QApplication on
# the offscreen platform.
function(qz_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  string(REPLACE "." "_" exe "test_${name}")
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  add_executable(${exe} ${ARG_SOURCES})
  qz_warnings(${exe})
  if(ARG_GUI)
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} qz_testsupport_gui_main)
  else()
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} qz_testsupport_core_main)
  endif()
  add_test(NAME ${name} COMMAND ${exe})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QZ_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
