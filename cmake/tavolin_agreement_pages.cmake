# The addresses of the two agreement pages, settings of the build. An address with a scheme
# ("https://example.org/user_agreement.html") is opened as it is; one without names a page
# shipped with the resources, found through the search paths at run time. By default they are
# the short local pages in resources/agreement/. Only the file names are fixed.
set(TAVOLIN_TERMS_OF_SERVICE_PAGE "agreement/user_agreement.html" CACHE STRING
    "Address of the terms-of-service page (a URL, or a resource name)")
set(TAVOLIN_PRIVACY_POLICY_PAGE "agreement/privacy_policy.html" CACHE STRING
    "Address of the privacy-policy page (a URL, or a resource name)")

function(tavolin_check_page_name setting file_name)
    string(REPLACE "." "\\." pattern "${file_name}")
    if(NOT "${${setting}}" MATCHES "${pattern}$")
        message(FATAL_ERROR "${setting} must end in ${file_name}; it is \"${${setting}}\"")
    endif()
endfunction()
tavolin_check_page_name(TAVOLIN_TERMS_OF_SERVICE_PAGE user_agreement.html)
tavolin_check_page_name(TAVOLIN_PRIVACY_POLICY_PAGE privacy_policy.html)

# Only one source of the game reads them, so only that source is rebuilt when they change.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/shell/agreement_pages.cpp
    DIRECTORY ${PROJECT_SOURCE_DIR}
    APPEND PROPERTY COMPILE_DEFINITIONS
        "TAVOLIN_TERMS_OF_SERVICE_PAGE=\"${TAVOLIN_TERMS_OF_SERVICE_PAGE}\""
        "TAVOLIN_PRIVACY_POLICY_PAGE=\"${TAVOLIN_PRIVACY_POLICY_PAGE}\"")
