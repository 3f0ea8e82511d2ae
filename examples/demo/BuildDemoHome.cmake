# Builds the sample machine afresh: cmake -DDEMO_HOME=... -DDEMO_MODULES=... -DDEMO_REGISTRY=...
#   -DDEMO_INSTALLER=<the program> -DDEMO_ENGINE=... -P BuildDemoHome.cmake
set(root ${DEMO_HOME}/machine)
file(REMOVE_RECURSE ${DEMO_HOME})
file(MAKE_DIRECTORY ${root}/plugins ${root}/cgt/zpxc-4.1 ${root}/cgt/zpxc-5.0
     ${root}/cgt/bluefin-2.2)

foreach(install lwb30 lwb25 lwb40)
    file(MAKE_DIRECTORY ${root}/${install}/bin ${root}/${install}/docs)
    file(COPY_FILE ${DEMO_MODULES}/demo_${install}.exe ${root}/${install}/bin/lwb.exe)
endforeach()
foreach(plugin signalprobe memorymap tracecapture traceviewer traceexport flashloader powerscope
               codelens legacybridge)
    file(COPY_FILE ${DEMO_MODULES}/demo_${plugin}.dll ${root}/plugins/${plugin}.dll)
endforeach()
file(WRITE ${root}/plugins/signalprobe.html
     "<html><body><h1>Signal Probe</h1><p>Probes live signals.</p></body></html>\n")

# Registry keys name folders in upper case with "|" for "/"; one stored selection is written in
# lower case, which names the same tool set.
string(REPLACE "/" "|" root_key "${root}")
string(TOUPPER "${root_key}" DEMO_ROOT_KEY)
string(TOLOWER "${root_key}" DEMO_ROOT_KEY_LOWER)
set(DEMO_ROOT ${root})
configure_file(${DEMO_REGISTRY} ${DEMO_HOME}/system.reg @ONLY)

set(ENV{TOOLSHED_HOME} ${DEMO_HOME})
set(ENV{TOOLSHED_REGISTRY} ${DEMO_HOME}/system.reg)
set(ENV{TOOLSHED_ENGINE} ${DEMO_ENGINE})

function(demo_install)
    set(command ${DEMO_INSTALLER} -i ${ARGN})
    execute_process(COMMAND ${command} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Installer call failed (${result}): ${command}")
    endif()
endfunction()

demo_install(${root}/lwb25/bin/lwb.exe 2.50 "ZPX16" "HD-0871-2.5" "Larkspur Workbench 2.5"
             "LWB2-0042")
demo_install(${root}/lwb30/bin/lwb.exe 3.00 "ZPX16,ZPX32" "HD-1001-3.0" "Larkspur Workbench 3.0"
             "LWB3-0001")
# A second installer run on the same installation merges into it.
demo_install(${root}/lwb30/bin/lwb.exe 3.00 "ZPX32" "HD-1002-3.0" "Larkspur Workbench 3.0"
             "LWB3-0002")
demo_install(${root}/lwb40/bin/lwb.exe 4.00 "*" "HD-2001-4.0" "Larkspur Workbench 4.0 Preview"
             "LWB4-0007")
message(STATUS "Sample machine ready: TOOLSHED_HOME=${DEMO_HOME}")
