# Runtime classes register themselves from static initialisers in their own
# sources. The linker leaves out an archive member that nothing names, and its
# classes with it; class indexes would then depend on what each program
# happens to call.
#
# pv7_class_library(<name> <sources...>)
# <name>_archive is the static library (set its include folders and links);
# <name> is what others link: it brings the archive in whole, once per program.
function(pv7_class_library name)
  add_library(${name}_archive STATIC ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()
