# Our own code is held to -Werror; library headers come in as system headers.
add_library(ridgeline_warnings INTERFACE)
target_compile_options(ridgeline_warnings INTERFACE -Wall -Wextra -Werror)
