# Links with LLVM's linker where the compiler can use it: the test and bench
# executables carry hundreds of megabytes of debug information, and the
# default linker spent about twice the time on them (on a two-core machine
# the links are most of a build whose compiles came from the cache).
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" PV7_LINKER_LLD)
if(PV7_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()
