/*
 * Checks how openAgreementPage turns a page's setting into an address for the installed opener,
 * and what it logs and returns when that fails. The resource root, the opener, the log and the
 * list of opened addresses are shared state, so each row sets or clears what it relies on before
 * it calls.
 */
#include "shell/agreement_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/open_address.h"
#include "tests/shell/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using AgreementPagesTest = StartupTest;

// One setting with "://" is enough, so a build that mixes a URL with a shipped page skips the file
// address test as well.
bool configuredAsUrl() {
    return std::string(agreementPageSetting(AGREEMENT_PAGE_TERMS_OF_SERVICE)).find("://") !=
               std::string::npos ||
           std::string(agreementPageSetting(AGREEMENT_PAGE_PRIVACY_POLICY)).find("://") !=
               std::string::npos;
}

// A shipped page opens as a file address whose path survives spaces, "#" and Chinese folder
// names.
TEST_F(AgreementPagesTest, ShippedPagesOpenAsEncodedFileAddresses) {
    if (configuredAsUrl()) {
        GTEST_SKIP() << "this build opens configured addresses";
    }
    const struct {
        const char* folder;
        const char* encoded;
    } cases[] = {
        {"plain/", "plain/"},
        {"页 面 #1/", "%E9%A1%B5%20%E9%9D%A2%20%231/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        eng::testing::TempDirectory root;
        std::string terms = agreementPageSetting(AGREEMENT_PAGE_TERMS_OF_SERVICE);
        std::string privacy = agreementPageSetting(AGREEMENT_PAGE_PRIVACY_POLICY);
        // Both pages must exist under the root, or they would be reported as not among the
        // resources and never reach the opener.
        root.write(std::string(c.folder) + terms, "terms");
        root.write(std::string(c.folder) + privacy, "privacy");
        eng::FileUtils::shared().setResourceRoot(root.path() + c.folder);
        openedAddresses.clear();

        EXPECT_TRUE(openAgreementPage(AGREEMENT_PAGE_TERMS_OF_SERVICE));
        EXPECT_TRUE(openAgreementPage(AGREEMENT_PAGE_PRIVACY_POLICY));
        // Only the folder is expected in encoded form, so the temporary path and the page names
        // must need no encoding themselves. Each UTF-8 byte is escaped on its own: 页 gives
        // %E9%A1%B5, a space %20 and "#" %23.
        const std::string base = "file://" + root.path() + c.encoded;
        EXPECT_EQ(openedAddresses, (std::vector<std::string>{base + terms, base + privacy}));
    }
}

TEST_F(AgreementPagesTest, APageThatCannotBeOpenedIsLoggedAndReportedFalse) {
    eng::testing::TempDirectory empty;
    const struct {
        const char* name;
        bool pageShipped;
        int opener;  // 0 none, 1 one that fails
        const char* logged;
    } cases[] = {
        {"page not shipped", false, 1, "is not among the resources"},
        {"no opener", true, 0, "open address: nothing here can open"},
        {"the opener fails", true, 1, "could not be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A configured URL needs no shipped file, so this failure cannot arise there.
        if (configuredAsUrl() && !c.pageShipped) {
            continue;
        }
        eng::FileUtils::shared().setResourceRoot(c.pageShipped ? TAVOLIN_RESOURCE_DIR
                                                               : empty.path());
        int calls = 0;
        if (c.opener == 0) {
            setAddressOpener({});
        } else {
            setAddressOpener([&calls](const std::string&) {
                ++calls;
                return false;
            });
        }
        // Cleared so that a message from an earlier row cannot satisfy this one.
        log.clear();

        EXPECT_FALSE(openAgreementPage(AGREEMENT_PAGE_PRIVACY_POLICY));
        EXPECT_TRUE(log.contains(c.logged));
        // A page that is not shipped must fail before the opener is asked: the rows expect 0, 0
        // and 1 calls.
        EXPECT_EQ(calls, c.pageShipped && c.opener == 1 ? 1 : 0);
    }
}

}  // namespace
}  // namespace startup_testing
