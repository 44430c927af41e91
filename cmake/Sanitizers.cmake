set(PV7_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(PV7_SANITIZE)
  add_compile_options(-fsanitize=${PV7_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${PV7_SANITIZE})
endif()
# A fuzz build gives every library libFuzzer's coverage counters, so that the
# fuzzer sees into the readers it drives, not only into its small harness.
if(PV7_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
