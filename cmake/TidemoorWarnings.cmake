# Warnings are errors in our own targets only; library headers come in as system includes.
function(tidemoor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Wimplicit-fallthrough -Werror
        # GCC 12 reports false overlaps in std::string concatenation at -O3 (a known compiler bug).
        -Wno-restrict)
endfunction()
