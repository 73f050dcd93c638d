# Release builds (the package's, the benchmarks') are optimised across files: a cell passes
# through the reader, the feed and the row builder in calls that only then inline. About 5% of
# the processor time of a large import.
option(SETZAIKO_LTO "Optimise Release builds across files (link-time optimisation)" ON)

if(SETZAIKO_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT SETZAIKO_FUZZ)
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
