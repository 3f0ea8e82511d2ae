#pragma once
// The Web Settings dialog as the installation node runs it; the window itself belongs to the
// program's interface.

#include "platform/WinTypes.h"

#include <string>

struct CWebSettings {
    BOOL bAutoCheck = FALSE;
    int nDays = 0;
    std::string strUrlBase;
    std::string strSection;
};

class IWebSettingsDialog {
public:
    virtual ~IWebSettingsDialog() = default;

    // Shows the dialog modally with `settings` as its values and the two defaults for its
    // advanced page's Defaults button. On IDOK `settings` holds what the user confirmed; any
    // other result leaves it as it was.
    virtual int DoModal(CWebSettings& settings, const std::string& defaultUrlBase,
                        const std::string& defaultSection) = 0;
};
