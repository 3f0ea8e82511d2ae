# The registry file reader and writer; seed it with tests/platform/registry/fixtures.
toolshed_add_fuzzer(registry_fuzzer ${CMAKE_CURRENT_LIST_DIR}/RegistryFuzzer.cpp)
