// SPDX-License-Identifier: Apache-2.0
#include "text/iconv_converter.h"

#include <cerrno>

namespace harvela {

// Calls iconv until the input is used up or fails, with a 16 KiB buffer each round. iconv moves in
// forward and lowers inLeft itself, so input.size() - inLeft is always the count of bytes
// consumed. E2BIG only means the buffer filled, so the loop goes round again. Any other errno is
// returned with the count, for example EILSEQ at an invalid byte.
std::pair<std::size_t, int> IconvConverter::convert(std::string_view input, std::string& out)
{
    char* in = const_cast<char*>(input.data());  // iconv never writes its input
    std::size_t inLeft = input.size();
    char buffer[16384];
    for (;;) {
        char* produced = buffer;
        std::size_t room = sizeof buffer;
        // Output written before a failure is still appended on the next line, so out keeps
        // everything converted up to the stopping byte.
        const std::size_t result = iconv(descriptor_, &in, &inLeft, &produced, &room);
        out.append(buffer, static_cast<std::size_t>(produced - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            return {input.size() - inLeft, 0};
        }
        if (errno != E2BIG) {
            return {input.size() - inLeft, errno};
        }
    }
}

bool IconvConverter::finish(std::string& out)
{
    char buffer[64];
    char* produced = buffer;
    std::size_t room = sizeof buffer;
    // A null input asks iconv to write the sequence that returns to the initial shift state.
    const std::size_t result = iconv(descriptor_, nullptr, nullptr, &produced, &room);
    out.append(buffer, static_cast<std::size_t>(produced - buffer));
    return result != static_cast<std::size_t>(-1);
}

}  // namespace harvela
