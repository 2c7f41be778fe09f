// SPDX-License-Identifier: Apache-2.0
#include "phrase/phrase_converter.h"

#include <array>

namespace harvela::phrase {
namespace {

// In the order of the compiled configurations (tools/phrase_tables.py).
constexpr std::array<ConfigurationInfo, 16> builtInConfigurations = {{
    {"s2t", "简体到繁体（OpenCC 标准）", "Simplified to Traditional Chinese (OpenCC standard)"},
    {"t2s", "繁体（OpenCC 标准）到简体", "Traditional Chinese (OpenCC standard) to Simplified"},
    {"s2tw", "简体到台湾正体", "Simplified to Traditional Chinese (Taiwan standard)"},
    {"tw2s", "台湾正体到简体", "Traditional Chinese (Taiwan standard) to Simplified"},
    {"s2twp", "简体到台湾正体，并转换为台湾常用词汇", "Simplified to Traditional Chinese (Taiwan standard, with Taiwan phrases)"},
    {"tw2sp", "台湾正体到简体，并转换为大陆常用词汇", "Traditional Chinese (Taiwan standard) to Simplified, with Mainland phrases"},
    {"s2hk", "简体到香港繁体", "Simplified to Traditional Chinese (Hong Kong variant)"},
    {"hk2s", "香港繁体到简体", "Traditional Chinese (Hong Kong variant) to Simplified"},
    {"s2hkp", "简体到香港繁体，并转换为香港常用词汇", "Simplified to Traditional Chinese (Hong Kong variant, with Hong Kong phrases)"},
    {"hk2sp", "香港繁体到简体，并转换为大陆常用词汇", "Traditional Chinese (Hong Kong variant) to Simplified, with Mainland phrases"},
    {"t2tw", "繁体（OpenCC 标准）到台湾正体", "Traditional Chinese (OpenCC standard) to Taiwan standard"},
    {"tw2t", "台湾正体到繁体（OpenCC 标准）", "Traditional Chinese (Taiwan standard) to OpenCC standard"},
    {"t2hk", "繁体（OpenCC 标准）到香港繁体", "Traditional Chinese (OpenCC standard) to Hong Kong variant"},
    {"hk2t", "香港繁体到繁体（OpenCC 标准）", "Traditional Chinese (Hong Kong variant) to OpenCC standard"},
    {"t2jp", "繁体（旧字体）到日文新字体", "Traditional characters (Kyūjitai) to Japanese Shinjitai"},
    {"jp2t", "日文新字体到繁体（旧字体）", "Japanese Shinjitai to traditional characters (Kyūjitai)"},
}};

}  // namespace

// Returns all sixteen built-in configurations as a read-only view over the array above. Nothing is
// built or copied per call, and the span's length comes from the array's size, so an entry added
// there needs no change here.
std::span<const ConfigurationInfo> configurations()
{
    // The array has static storage duration, so the returned span stays valid for the whole run of
    // the program and callers may keep it. The std::array converts to std::span implicitly.
    return builtInConfigurations;
}

}  // namespace harvela::phrase
