# Warnings are set per target so that third-party code keeps its own flags.
function(brovik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(BROVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
