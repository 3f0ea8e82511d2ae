# toolshed_export_only(<shared target> MAP <version script> [PARTS <static libraries>...])
# For a library the program loads and frees by name: it exports only what the version script
# lists, and no symbol of it or of the static parts linked into it is unique. Either would let
# the dynamic linker pin the library, and a free followed by a load must give a fresh one; with
# g++ 12 hidden visibility alone still leaves it pinned.
function(toolshed_export_only target)
    cmake_parse_arguments(ARG "" "MAP" "PARTS" ${ARGN})
    foreach(part ${target} ${ARG_PARTS})
        set_target_properties(${part} PROPERTIES
            CXX_VISIBILITY_PRESET hidden
            VISIBILITY_INLINES_HIDDEN ON)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${part} PRIVATE -fno-gnu-unique)
        endif()
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_MAP})
    target_link_options(${target} PRIVATE -Wl,--version-script=${ARG_MAP} -Wl,--no-undefined)
endfunction()
