/*
 * Keeps one opener for the whole process, which setAddressOpener replaces and openAddress calls.
 */
#include "shell/open_address.h"

#include <utility>

#include "engine/core/log.h"

namespace {

AddressOpener& installedOpener() {
    // Built empty on first use, so either function may come first, even during static
    // initialisation.
    static AddressOpener opener;
    return opener;
}

}  // namespace

void setAddressOpener(AddressOpener opener) {
    installedOpener() = std::move(opener);
}

bool openAddress(const std::string& address) {
    const AddressOpener& opener = installedOpener();
    if (!opener) {
        eng::logf("open address: nothing here can open %s", address.c_str());
        return false;
    }
    if (!opener(address)) {
        eng::logf("open address: %s could not be opened", address.c_str());
        return false;
    }
    return true;
}
