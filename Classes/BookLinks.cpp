/*
 * Builds the book's outgoing addresses from build settings, failing the build when one is
 * undefined.
 */
#include "Classes/BookLinks.h"

// The build passes the addresses in (Classes/CMakeLists.txt).
#if !defined(VESU_WEBSITE_URL) || !defined(VESU_FACEBOOK_URL) || !defined(VESU_TWITTER_URL) || \
    !defined(VESU_STORE_URL)
#error "the build sets VESU_WEBSITE_URL, VESU_FACEBOOK_URL, VESU_TWITTER_URL and VESU_STORE_URL"
#endif

std::string BookLinks::webSite() { return VESU_WEBSITE_URL; }

// The path brings its own slash, so the setting should end without one; the same holds for the
// store address below.
std::string BookLinks::booksPage() { return webSite() + "/books.php"; }

std::string BookLinks::facebookPage() { return VESU_FACEBOOK_URL; }

std::string BookLinks::twitterPage() { return VESU_TWITTER_URL; }

std::string BookLinks::storeListing() {
    return std::string(VESU_STORE_URL) + "/store/apps/details?id=com.kavro.vesutarvok&hl=en";
}
