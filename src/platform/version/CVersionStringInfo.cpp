/*
 * Gives the path suffix that QueryString appends for an index, such as "\FileVersion" for 2.
 */
#include "platform/version/CVersionStringInfo.h"

const char* CVersionStringInfo::ValueName(int index) {
    static const char* const kNames[kStringCount] = {
        "\\CompanyName",    "\\FileDescription",  "\\FileVersion", "\\InternalName",
        "\\LegalCopyright", "\\OriginalFilename", "\\ProductName", "\\ProductVersion",
    };
    return index >= 0 && index < kStringCount ? kNames[index] : "";
}
