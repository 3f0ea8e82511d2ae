// A native module for the version reader's tests; only its ".rsrc_version" section matters.
int toolshed_version_section_module() {
    return 1;
}
