/*
 * Picks the form's warning; results view constants, never the arguments, so temporaries may be
 * passed.
 */
#include "shell/name_check.h"

std::string_view nameFormWarning(std::string_view name, std::string_view idNumber) {
    if (name.empty()) {
        return NAME_CHECK_EMPTY_NAME;
    }
    if (idNumber.size() != NAME_CHECK_ID_BYTES) {
        return NAME_CHECK_BAD_ID;
    }
    return {};
}
