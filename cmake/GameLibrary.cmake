# pv7_game_library(<name> LINKS <libs...>)
# A game library is the folder of its CMakeLists.txt with every subfolder: one
# folder per family (enemies/chickens/, bosses/crab/), one class per file. A new
# source file or folder needs no CMake edit. Its classes register themselves,
# so it is a class library (linked whole; see RuntimeClasses.cmake): others
# link <name>, its settings go on <name>_archive.
function(pv7_game_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  pv7_class_library(${name} ${sources})
  target_include_directories(${name}_archive PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_LINKS)
    target_link_libraries(${name}_archive PUBLIC ${ARG_LINKS})
  endif()
endfunction()
