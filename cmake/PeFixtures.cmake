# Real PE modules built from .rc sources with llvm-rc and lld-link, so that the version
# reader is tested on what a resource compiler and a linker really produce.
find_program(LLVM_RC_EXECUTABLE NAMES llvm-rc llvm-rc-14 REQUIRED)
find_program(LLD_LINK_EXECUTABLE NAMES lld-link lld-link-14 REQUIRED)

# toolshed_add_pe_module(<name> RC <file.rc> [MACHINE x86|x64] [OUTPUT_DIR <dir>] [SUFFIX .dll])
# Builds <OUTPUT_DIR>/<name><SUFFIX> (a resource-only DLL) and adds a target <name>_pe.
function(toolshed_add_pe_module name)
    cmake_parse_arguments(ARG "" "RC;MACHINE;OUTPUT_DIR;SUFFIX" "" ${ARGN})
    if(NOT ARG_MACHINE)
        set(ARG_MACHINE x86)
    endif()
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    if(NOT ARG_SUFFIX)
        set(ARG_SUFFIX .dll)
    endif()
    get_filename_component(rc ${ARG_RC} ABSOLUTE)
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
    set(out ${ARG_OUTPUT_DIR}/${name}${ARG_SUFFIX})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
        # llvm-rc reads a path such as /check/... as its /C option; -- ends the options.
        COMMAND ${LLVM_RC_EXECUTABLE} /FO ${res} -- ${rc}
        COMMAND ${LLD_LINK_EXECUTABLE} /dll /noentry /machine:${ARG_MACHINE}
                /out:${out} /implib:${CMAKE_CURRENT_BINARY_DIR}/${name}.lib ${res}
        DEPENDS ${rc}
        COMMENT "Building PE module ${name}${ARG_SUFFIX} (${ARG_MACHINE})"
        VERBATIM)
    add_custom_target(${name}_pe ALL DEPENDS ${out})
endfunction()
