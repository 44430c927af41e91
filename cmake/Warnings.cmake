# Every machine of a network game must compute the same floats: no contraction
# into fused multiply-adds, never fast-math.
add_compile_options(-Wall -Wextra -ffp-contract=off)
option(PV7_WERROR "Treat warnings as errors" OFF)
if(PV7_WERROR)
  add_compile_options(-Werror)
endif()
