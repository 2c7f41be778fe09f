// SPDX-License-Identifier: Apache-2.0
#pragma once

// harvela-convert phrases: one of OpenCC's configurations over the text of
// each input, in pieces. The converter works on UTF-8: UTF-8 input goes to it
// as it is, any other encoding through iconv to UTF-8 and back. Each input is
// a text of its own: what the converter holds back at its end is written
// before the next input starts.

#include <optional>
#include <string>

#include "cli/chunked_pipeline.h"
#include "phrase/phrase_converter.h"

namespace harvela::cli {

// The steps that convert with converter in encoding, or nothing for an
// encoding iconv does not know.
std::optional<ChunkSteps> phraseSteps(phrase::PhraseConverter converter, const std::string& encoding);

// The names of the configurations, comma-separated, for messages.
std::string configurationNames();

}  // namespace harvela::cli
