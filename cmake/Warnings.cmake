# Every machine of a network game must compute the same floats: no contraction
# into fused multiply-adds, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off)
# A virtual function that silently fails to override, and a class deleted
# through a base without a virtual destructor, are the classic faults of a
# deep class tree. -Wshadow=local catches a local hiding another local;
# plain -Wshadow would also flag every constructor parameter named after its
# member, the house idiom.
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-Wsuggest-override>
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wshadow=local)
endif()
option(PV7_WERROR "Treat warnings as errors" OFF)
if(PV7_WERROR)
  add_compile_options(-Werror)
endif()
