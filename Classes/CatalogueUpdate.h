#pragma once

#include <string>
#include <vector>

#include "Classes/DLCListProperties.h"

// What a fresh catalogue from the server does to the one the book holds.
// Pure logic with its log lines; the caller sends the requests and writes the
// file. Any thread, on state the caller owns.
class CatalogueUpdate {
public:
    // Covers are fetched for the first this many books only: a catalogue of
    // thousands must not fill the reader's disk. The books after them stay in
    // the list, in their places, without a cover.
    static constexpr int kMaxCovers = 30;

    struct Result {
        std::vector<std::string> downloads;  // cover names to request, in the order found
        bool save = false;                   // the catalogue changed: store the new text
    };

    // Takes the body of a successful response: cuts it after its last "]",
    // reads it (an unreadable text counts as an empty catalogue), compares it
    // with `catalogue` entry by entry in order (by position, not by ID), and
    // then holds the fresh entries in `catalogue`. Entries past the old end
    // (all of them when the fresh list is shorter) are appended to
    // `newEntries` and their covers requested, as are changed covers, for
    // the first kMaxCovers places. When
    // anything changed, `catalogueText` becomes the cut text and Result::save
    // is set.
    static Result apply(const std::string& body, std::vector<DLCListProperties>& catalogue,
                        std::string& catalogueText, std::vector<int>& newEntries);

private:
    struct Comparison {
        std::vector<int> downloads;  // indexes into the fresh list
        int firstNew = 0;
        int newCount = 0;
        bool changed = false;
        bool pictureChanged = false;
    };
    static Comparison compare(const std::vector<DLCListProperties>& stored,
                              const std::vector<DLCListProperties>& fresh);
};
