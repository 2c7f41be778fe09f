// SPDX-License-Identifier: Apache-2.0
#pragma once

// What a converter does, as flat dictionaries: the normalization chain over
// the whole text, the segmentation (if any), and the conversion chain that
// each segment passes through.

#include "phrase/dictionary_view.h"
#include "phrase/runtime_dictionary.h"

#include <memory>
#include <optional>
#include <vector>

namespace harvela::phrase {

struct Plan {
    std::vector<DictionaryView> normalization;
    std::optional<DictionaryView> segmentation;
    std::vector<DictionaryView> chain;
    // Every key of the segmentation is one of the first conversion stage's, whose other keys are
    // single characters that start no description sequence: then one walk with the first stage's
    // dictionary converts and cuts the segments at once (a match of a segmentation key is a segment
    // of its own, any other match stays in the unmatched run it is in). tools/phrase_tables.py
    // checks this on the data.
    bool segmentationFused = false;
    // The run-time dictionaries the views point into; none for a built-in configuration.
    std::vector<std::shared_ptr<const RuntimeDictionary>> owned;
};

}  // namespace harvela::phrase
