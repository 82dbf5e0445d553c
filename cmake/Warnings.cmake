# vorlith_warnings(target): the project's warning set, as errors when VORLITH_WERROR is on.
function(vorlith_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
    if(VORLITH_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
