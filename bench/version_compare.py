#!/usr/bin/python3
"""Side by side: the eight version strings of every translation of each PE file in a folder,
read by our reader (toolshed_version_strings) and by Debian's python3-pefile. Compares the
results file by file and prints both times, their ratio, and the times of only reading the
files' bytes.

Usage: bench/version_compare.py FOLDER [--tool build/bin/toolshed_version_strings]

Debian's pefile is installed for Debian's own python3, hence the interpreter above.

Three faults of pefile are allowed for in the comparison; the reader's tests show the right
behaviour:
- with several translations in VarFileInfo it keeps only the last pair, so the list of
  translations is taken from the raw Translation value of the structure pefile found;
- it writes UTF-16 surrogates as escapes ("\\ud83d\\ude00") where the reader gives the
  character (or U+FFFD for a lone one), so its escapes are decoded before comparing;
- it cuts resource data at the end of its section's raw data, where the loader of a data file
  reads on in the file; files where this matters are listed apart as pefile's faults.
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import time

import pefile

EIGHT = ["CompanyName", "FileDescription", "FileVersion", "InternalName",
         "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"]
RT_VERSION = 16
RESOURCE = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]


def pe_files(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as f:
                    if os.path.isfile(path) and f.read(2) == b"MZ":
                        found.append(path)
            except OSError:
                pass
    return sorted(found)


def chosen_index(pe):
    """Index into pe.FileInfo of the language our reader takes (neutral, 0x0409, first), or
    None when pefile did not parse that resource."""
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in resources.entries if resources else []:
        if entry.id != RT_VERSION or not hasattr(entry, "directory"):
            continue
        names = entry.directory.entries
        if not names or not hasattr(names[0], "directory"):
            return None
        if 1 in [n.id for n in names] and names[0].id != 1:
            return None  # pefile reads only the first name
        languages = [language.id for language in names[0].directory.entries]
        for wanted in (0, 0x0409):
            if wanted in languages:
                return languages.index(wanted)
        return 0
    return None


def translation_pairs(pe, var):
    """Every (language, code page) of a Var structure, from its raw value."""
    key_end = var.get_file_offset() + var.sizeof() + 2 * (len(b"Translation") + 1)
    start = var.get_file_offset()
    value = start + ((key_end - start + 3) & ~3)
    data = pe.__data__[value:value + var.ValueLength]
    return ["%04X%04X" % struct.unpack_from("<HH", data, i) for i in range(0, len(data) // 4 * 4, 4)]


SURROGATE_PAIR = re.compile(r"\\u(d[89ab][0-9a-f]{2})\\u(d[c-f][0-9a-f]{2})")
LONE_SURROGATE = re.compile(r"\\ud[89a-f][0-9a-f]{2}")


def decode_surrogates(text):
    def pair(match):
        high, low = int(match.group(1), 16), int(match.group(2), 16)
        return chr(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00))
    return LONE_SURROGATE.sub("\ufffd", SURROGATE_PAIR.sub(pair, text))


def data_past_its_section(pe, index):
    """Whether the chosen version resource runs past the raw data of its section."""
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == RT_VERSION:
            data = entry.directory.entries[0].directory.entries[index].data.struct
            section = pe.get_section_by_rva(data.OffsetToData)
            return bool(section) and data.OffsetToData + data.Size > section.VirtualAddress + section.SizeOfRawData
    return False


def pefile_strings(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[RESOURCE])
    index = chosen_index(pe)
    infos = getattr(pe, "FileInfo", [])
    if index is None or index >= len(infos):
        return None, False
    translations, tables = [], {}
    for structure in infos[index]:
        for table in getattr(structure, "StringTable", []):
            tables.setdefault(table.LangID.decode("ascii", "replace").upper(), table.entries)
        for var in getattr(structure, "Var", []):
            if b"Translation" in var.entry and not translations:
                translations = translation_pairs(pe, var)
    result = []
    for key in translations:
        entries = {k.decode("utf-8", "replace").lower(): v for k, v in reversed(list(tables.get(key, {}).items()))}
        result.append([key, {name: decode_surrogates(entries[name.lower()].decode("utf-8", "replace"))
                             for name in EIGHT if name.lower() in entries}])
    return result, data_past_its_section(pe, index)


def run_tool(tool, mode, files):
    done = subprocess.run([tool, mode], input="\n".join(files) + "\n", capture_output=True, text=True, check=True)
    seconds = float(done.stderr.split()[1])
    return seconds, done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--tool", default=os.path.join(here, "..", "build", "bin", "toolshed_version_strings"))
    args = parser.parse_args()

    files = pe_files(args.folder)
    if not files:
        sys.exit("no PE files in " + args.folder)

    for _ in range(2):  # the second round runs on a warm page cache
        start = time.perf_counter()
        theirs, cut = {}, set()
        for path in files:
            try:
                theirs[path], past = pefile_strings(path)
                if past:
                    cut.add(path)
            except pefile.PEFormatError:
                theirs[path] = None
        pefile_seconds = time.perf_counter() - start
        ours_seconds, output = run_tool(args.tool, "strings", files)
        read_resources_seconds, _ = run_tool(args.tool, "read-resources", files)
        read_all_seconds, _ = run_tool(args.tool, "read-all", files)

    ours = {}
    for line in output.splitlines():
        record = json.loads(line)
        ours[record["file"]] = record["translations"]

    with_version = 0
    differences, pefile_faults = [], []
    for path in files:
        mine, their = ours.get(path), theirs[path]
        if mine is not None:
            with_version += 1
        if (their is None and not mine) or (their is not None and (mine or []) == their):
            continue
        (pefile_faults if path in cut else differences).append((path, mine, their))

    for path, mine, their in pefile_faults:
        print("PEFILE CUTS THE RESOURCE AT ITS SECTION'S RAW END %s\n  ours:   %s\n  pefile: %s" % (path, mine, their))
    for path, mine, their in differences:
        print("DIFFERENT %s\n  ours:   %s\n  pefile: %s" % (path, mine, their))
    count = len(files)
    print("files: %d PE, %d with version information, %d differences, %d pefile faults"
          % (count, with_version, len(differences), len(pefile_faults)))
    print("pefile:                  %8.3f s  %8.1f us a file" % (pefile_seconds, pefile_seconds / count * 1e6))
    print("ours:                    %8.3f s  %8.1f us a file" % (ours_seconds, ours_seconds / count * 1e6))
    print("ratio pefile/ours:       %8.1f" % (pefile_seconds / ours_seconds))
    print("read headers+resources:  %8.3f s  %8.1f us a file" % (read_resources_seconds, read_resources_seconds / count * 1e6))
    print("read whole files:        %8.3f s  %8.1f us a file" % (read_all_seconds, read_all_seconds / count * 1e6))
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    main()
