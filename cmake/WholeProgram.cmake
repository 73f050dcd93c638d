# Release builds (the package's, the benchmarks') are optimised across files: a cell passes
# through the reader, the feed and the row builder in calls that only then inline. About 5% of
# the processor time of a large import.
option(SETZAIKO_LTO "Optimise Release builds across files (link-time optimisation)" ON)

# And, built by scripts/build-release.sh, with a profile of the work they do most: first
# instrumented (generate), then optimised with what the instrumented command line program counted
# while it imported and queried workbooks (use). Branches and inlining then follow the cells'
# common shapes: about a sixth of a large import's processor time.
set(SETZAIKO_PGO "" CACHE STRING
    "Profile-guided optimisation of a Release build: empty, generate or use")
set(SETZAIKO_PGO_DIR "${CMAKE_BINARY_DIR}/profiles" CACHE PATH
    "Where the profiles of SETZAIKO_PGO are written and read")

if(SETZAIKO_PGO)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "SETZAIKO_PGO needs a Release build with g++")
    endif()
    if(NOT SETZAIKO_PGO STREQUAL "generate" AND NOT SETZAIKO_PGO STREQUAL "use")
        message(FATAL_ERROR "SETZAIKO_PGO is generate or use, not ${SETZAIKO_PGO}")
    endif()
    if(SETZAIKO_PGO STREQUAL "generate")
        add_link_options(-fprofile-generate)
    endif()
endif()

# Profiles the code of a target that the training runs: the engine and the command line. Code it
# never runs (the windows, the benchmarks' own loops, the tests) is compiled as without a
# profile, which would otherwise take it for code never run and optimise it for size.
function(setzaiko_profiled target)
    if(SETZAIKO_PGO STREQUAL "generate")
        # Counted by every thread at once.
        target_compile_options(${target} PRIVATE -fprofile-generate -fprofile-update=atomic
                               "-fprofile-dir=${SETZAIKO_PGO_DIR}")
    elseif(SETZAIKO_PGO STREQUAL "use")
        target_compile_options(${target} PRIVATE -fprofile-use -fprofile-partial-training
                               "-fprofile-dir=${SETZAIKO_PGO_DIR}")
    endif()
endfunction()

if(SETZAIKO_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT SETZAIKO_FUZZ
   AND NOT SETZAIKO_PGO STREQUAL "generate")
    include(CheckIPOSupported)
    check_ipo_supported(RESULT ltoSupported OUTPUT ltoMessage LANGUAGES CXX)
    if(ltoSupported)
        set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # Inlined across files, QHash's growth shows GCC a size it can never take.
            add_link_options(-Wno-alloc-size-larger-than)
        endif()
    else()
        message(STATUS "Link-time optimisation is not available: ${ltoMessage}")
    endif()
endif()
