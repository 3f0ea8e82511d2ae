# Native modules carry their version information as the same VS_VERSIONINFO block as a PE
# file's RT_VERSION resource, in an ELF section of its own that is never loaded; the version
# reader finds it there, so one mechanism serves PE and ELF modules.

add_executable(toolshed_extract_version_block ${CMAKE_CURRENT_LIST_DIR}/ExtractVersionBlock.cpp)
set(TOOLSHED_VERSION_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version.rc.in)

# toolshed_add_version_section(<target> DESCRIPTION <text>): gives the target's file a
# ".rsrc_version" section built from the project's version.
function(toolshed_add_version_section target)
    cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(TOOLSHED_VERSION_FILETYPE 0x1)
    else()
        set(TOOLSHED_VERSION_FILETYPE 0x2)
    endif()
    set(TOOLSHED_VERSION_DESCRIPTION "${ARG_DESCRIPTION}")
    set(TOOLSHED_VERSION_INTERNAL_NAME "${target}")
    set(TOOLSHED_VERSION_FILE_NAME "$<TARGET_FILE_NAME:${target}>")

    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_version)
    configure_file(${TOOLSHED_VERSION_RC_TEMPLATE} ${base}.rc.in @ONLY)
    file(GENERATE OUTPUT ${base}.rc INPUT ${base}.rc.in)
    add_custom_command(OUTPUT ${base}.bin
        # llvm-rc reads a path such as /check/... as its /C option; -- ends the options.
        COMMAND ${LLVM_RC_EXECUTABLE} /FO ${base}.res -- ${base}.rc
        COMMAND toolshed_extract_version_block ${base}.res ${base}.bin
        DEPENDS ${base}.rc toolshed_extract_version_block
        COMMENT "Compiling the version block of ${target}"
        VERBATIM)
    add_custom_target(${target}_version_block DEPENDS ${base}.bin)
    add_dependencies(${target} ${target}_version_block)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${base}.bin)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --add-section .rsrc_version=${base}.bin
                --set-section-flags .rsrc_version=contents,readonly $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
