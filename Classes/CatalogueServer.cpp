/*
 * Holds the process-wide choice of catalogue address and HTTP client, each in a function-local
 * static that is created on first use.
 */
#include "Classes/CatalogueServer.h"

#include "engine/platform/HttpClient.h"

#ifndef VESU_CATALOGUE_URL
#define VESU_CATALOGUE_URL "http://127.0.0.1:8431"
#endif

namespace {

std::string& baseUrl() {
    static std::string url = VESU_CATALOGUE_URL;
    return url;
}

vesu::HttpClient*& client() {
    static vesu::HttpClient* chosen = nullptr;
    return chosen;
}

}  // namespace

const std::string& CatalogueServer::getBaseUrl() {
    return baseUrl();
}

void CatalogueServer::setBaseUrl(const std::string& url) {
    baseUrl() = url;
    while (!baseUrl().empty() && baseUrl().back() == '/') baseUrl().pop_back();
}

vesu::HttpClient& CatalogueServer::getClient() {
    return client() ? *client() : vesu::HttpClient::getInstance();
}

void CatalogueServer::setClient(vesu::HttpClient* chosen) {
    client() = chosen;
}
