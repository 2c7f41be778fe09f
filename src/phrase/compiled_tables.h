// SPDX-License-Identifier: Apache-2.0
#pragma once

// The dictionaries and configurations compiled into the program by
// tools/phrase_tables.py from data/opencc: every stage of every configuration
// as one flat dictionary, with and without the tofu-risk dictionaries.

#include "phrase/dictionary_view.h"
#include "phrase/plan.h"

#include <array>
#include <string_view>

namespace harvela::phrase::compiled {

struct ConfigurationStages {
    std::string_view name;
    bool tofuRiskIncluded;
    const int* normalization;  // numbers in dictionaries
    int normalizationCount;
    int segmentation;          // -1: the whole text is one segment
    const int* chain;
    int chainCount;
    bool segmentationFused;    // see Plan::segmentationFused
    // The first conversion stage with the normalization walked in (tools/phrase_tables.py,
    // normalized_flat), which a converter walks in place of both; -1: none. The lists above still
    // name the stages as the configuration does.
    int normalizedFirst;
};

extern const std::array<DictionaryView, 25> dictionaries;
extern const std::array<ConfigurationStages, 32> configurationStages;

// The plan of the stages as the configuration names them, without normalizedFirst.
Plan planOf(const ConfigurationStages& stages);

}  // namespace harvela::phrase::compiled
