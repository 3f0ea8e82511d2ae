# The version reader on any bytes: a module file (PE or ELF) or a bare version block.
# Seeds: the fixtures of tests/fixtures/pe (built DLLs) and the PE corpus of the shared folder.
toolshed_add_fuzzer(version_reader_fuzzer ${CMAKE_CURRENT_LIST_DIR}/VersionReaderFuzzer.cpp)
