#include "views/BuildToolsBranch.h"

void AddBuildToolsBranch(CLwbNode&) {
    // The branch is added by the Build Tools code.
}
