# One place for compiler warnings: every target of ours links lexivane_warnings.
add_library(lexivane_warnings INTERFACE)
target_compile_options(lexivane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Woverloaded-virtual)
if(PROJECT_IS_TOP_LEVEL AND NOT LEXIVANE_FUZZ)
  target_compile_options(lexivane_warnings INTERFACE -Werror)
endif()
