# Every target of the project gets the same warnings; CI turns them into errors.
function(promenade_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(PROMENADE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
