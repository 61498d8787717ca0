// The two agreement pages, the terms of service and the privacy policy, which the consent popup
// and the settings popup open in the system's browser. Their addresses are settings of the
// build; an address without a scheme names a page shipped with the resources, found through the
// search paths and opened as a file address.
#pragma once

#include <string>

enum AgreementPage {
    AGREEMENT_PAGE_TERMS_OF_SERVICE,
    AGREEMENT_PAGE_PRIVACY_POLICY,
};

// The address as the build configured it ("agreement/user_agreement.html", "https://...").
const char* agreementPageSetting(AgreementPage page);
// The address to open: a setting with a scheme as it is, a shipped page as a "file://" address
// of its full path; "" (with a log line) when the shipped page is not found.
std::string agreementPageAddress(AgreementPage page);
// Opens the page with the platform's opener; false, with a log line, when it could not.
bool openAgreementPage(AgreementPage page);
