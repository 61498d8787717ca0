// What the keys do in each popup: the buttons and fields that Tab visits, in order, the button
// that Enter presses while a field has the keyboard, and the button Escape presses, if any.
// Escape never refuses the consent, which would quit the game, and never leaves the name check,
// which has no way out but a valid form.
#pragma once

#include <span>
#include <string_view>

struct PopupKeys {
    std::span<const std::string_view> order;
    std::string_view mainButton;
    // "": Escape does nothing.
    std::string_view escapeButton;
};

inline constexpr std::string_view CONSENT_ORDER[] = {
    "btn_agree", "btn_disagree", "btn_terms_of_service", "btn_privacy_agreement"};
inline constexpr PopupKeys CONSENT_KEYS{CONSENT_ORDER, "btn_agree", ""};

inline constexpr std::string_view NAME_CHECK_ORDER[] = {"btn_cn_ok", "TextField_name",
                                                        "TextField_id"};
inline constexpr PopupKeys NAME_CHECK_KEYS{NAME_CHECK_ORDER, "btn_cn_ok", ""};

inline constexpr std::string_view SETTINGS_ORDER[] = {"btn_close",
                                                      "btn_voice",
                                                      "btn_shake",
                                                      "btn_restart",
                                                      "btn_terms_of_service",
                                                      "btn_privacy_agreement"};
inline constexpr PopupKeys SETTINGS_KEYS{SETTINGS_ORDER, "btn_close", "btn_close"};

inline constexpr std::string_view RESULT_ORDER[] = {"btn_try_again", "btn_share", "btn__collect"};
inline constexpr PopupKeys RESULT_KEYS{RESULT_ORDER, "btn_try_again", ""};

inline constexpr std::string_view NEW_RECORD_ORDER[] = {"btn_try_again"};
inline constexpr PopupKeys NEW_RECORD_KEYS{NEW_RECORD_ORDER, "btn_try_again", ""};
