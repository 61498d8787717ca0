#include "shell/agreement_pages.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/files/file_utils.h"
#include "shell/open_address.h"

// The build's settings (cmake/tavolin_agreement_pages.cmake); a build that does not read them
// opens the pages shipped with the resources.
#ifndef TAVOLIN_TERMS_OF_SERVICE_PAGE
#define TAVOLIN_TERMS_OF_SERVICE_PAGE "agreement/user_agreement.html"
#endif
#ifndef TAVOLIN_PRIVACY_POLICY_PAGE
#define TAVOLIN_PRIVACY_POLICY_PAGE "agreement/privacy_policy.html"
#endif

namespace {

bool hasScheme(std::string_view address) {
    return address.find("://") != std::string_view::npos;
}

// A path as the path of a file address: the folder separators stay, every byte that is not
// unreserved is percent-encoded, so that spaces and non-ASCII folder names survive the browser.
std::string fileAddress(std::string_view path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                     (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                     c == '/';
        if (plain) {
            address += c;
        } else {
            address += '%';
            address += HEX[byte >> 4];
            address += HEX[byte & 0x0F];
        }
    }
    return address;
}

}  // namespace

const char* agreementPageSetting(AgreementPage page) {
    return page == AGREEMENT_PAGE_TERMS_OF_SERVICE ? TAVOLIN_TERMS_OF_SERVICE_PAGE
                                                   : TAVOLIN_PRIVACY_POLICY_PAGE;
}

std::string agreementPageAddress(AgreementPage page) {
    std::string setting = agreementPageSetting(page);
    if (hasScheme(setting)) {
        return setting;
    }
    std::string path = eng::FileUtils::shared().fullPathFor(setting);
    if (path.empty()) {
        eng::logf("agreement page: %s is not among the resources", setting.c_str());
        return {};
    }
    return fileAddress(path);
}

bool openAgreementPage(AgreementPage page) {
    std::string address = agreementPageAddress(page);
    return !address.empty() && openAddress(address);
}
