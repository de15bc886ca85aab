#pragma once

#include <string>

// The web addresses the book links to: the maker's web site and page of
// books, the maker's social pages and the book's listing in the app store.
// They are build settings (CMake cache variables VESU_WEBSITE_URL,
// VESU_FACEBOOK_URL, VESU_TWITTER_URL, VESU_STORE_URL). Any thread.
class BookLinks {
public:
    [[nodiscard]] static std::string webSite();
    // The page of books on the maker's web site.
    [[nodiscard]] static std::string booksPage();
    [[nodiscard]] static std::string facebookPage();
    [[nodiscard]] static std::string twitterPage();
    // This book's listing in the app store.
    [[nodiscard]] static std::string storeListing();
};
