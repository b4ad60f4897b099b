# Linking a test program built with debug information and the sanitizers takes the linker 2.5 to 3.5 GB
# (the screens' tests), and with a warm compiler cache every test program links at once: on an 8-core,
# 24 GB machine the linkers ran it out of memory. Links therefore run in a pool sized by the memory this
# build may use when it is set up (Ninja only); TIDEMOOR_LINK_JOBS sets the size by hand.

set(TIDEMOOR_LINK_JOBS "" CACHE STRING "Links run at once (empty: as many as the free memory allows)")

# The memory the build may use, in MB: what the system has free, or less where the build's control
# group is limited to less.
function(tidemoor_usable_memory_mb out)
    cmake_host_system_information(RESULT usable QUERY AVAILABLE_PHYSICAL_MEMORY)
    set(limits /sys/fs/cgroup/memory.max /sys/fs/cgroup/memory/memory.limit_in_bytes)
    foreach(limit_file IN LISTS limits)
        if(EXISTS ${limit_file})
            file(READ ${limit_file} limit)
            string(STRIP "${limit}" limit)
            # "max" or a number too large for CMake's integers means no limit.
            if(limit MATCHES "^[0-9]+$" AND limit LESS 1000000000000000)
                math(EXPR limit_mb "${limit} / 1048576")
                if(limit_mb LESS usable)
                    set(usable ${limit_mb})
                endif()
            endif()
        endif()
    endforeach()
    set(${out} ${usable} PARENT_SCOPE)
endfunction()

if(TIDEMOOR_SANITIZE)
    # Dropping each input's symbols once read costs the linker no measurable time here and a third of
    # its memory.
    add_link_options(-Wl,--no-keep-memory)
    set(_link_budget_mb 3072)
elseif(CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo")
    set(_link_budget_mb 1536)
else()
    set(_link_budget_mb 512)
endif()

if(TIDEMOOR_LINK_JOBS)
    set(_link_jobs ${TIDEMOOR_LINK_JOBS})
else()
    tidemoor_usable_memory_mb(_usable_mb)
    math(EXPR _link_jobs "${_usable_mb} / ${_link_budget_mb}")
    if(_link_jobs LESS 1)
        set(_link_jobs 1)
    endif()
endif()
message(STATUS "Links run at once: ${_link_jobs}")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tidemoor_link=${_link_jobs})
set(CMAKE_JOB_POOL_LINK tidemoor_link)
