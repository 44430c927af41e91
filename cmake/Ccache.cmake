# The compiler cache keys on the command line, and the build passes absolute
# paths (-I<checkout>/src, <checkout>/src/...cpp) and -g, which records the
# working folder. A fresh clone of the same commit in another folder would
# miss every compile; with the base folder set to the checkout and the
# working folder left out of the key, it hits. Debug information then names
# the folder of whichever build filled the cache first.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
