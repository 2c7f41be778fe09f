// SPDX-License-Identifier: Apache-2.0
#pragma once

// OpenCC's test data as the phrase tests read it: the test cases (from the
// table the build makes of testcases.json) and the golden texts.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace harvela::phrase::test {

struct OpenccCase {
    std::string configuration;
    std::string id;
    std::string input;
    std::string expected;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

inline std::vector<OpenccCase> openccCases()
{
    std::istringstream lines(readFile(HARVELA_PHRASE_TESTCASES_TABLE));
    std::vector<OpenccCase> cases;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(unescape(field));
        }
        if (fields.size() != 4) {
            throw std::runtime_error("malformed test case line: " + line);
        }
        cases.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

inline std::string goldenPath(const std::string& name)
{
    return std::string(HARVELA_PHRASE_TEST_DATA) + "/golden/" + name;
}

}  // namespace harvela::phrase::test
