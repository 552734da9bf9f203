// SPDX-License-Identifier: MIT
// The document writer on random records and route texts: the text is one line
// that a real JSON parser reads, with the members in the device's order, and
// every value comes back as it went in. Texts that are not UTF-8 are copied
// byte for byte, so they come back too once every byte above 0x7F is read as '?'.
#include "fuzz_check.h"
#include "fuzz_document.h"

#include "document/device_document.h"

#include <algorithm>

using namespace Kelvaron;
using namespace Kelvaron::Fuzz;

namespace {

std::string highBytesAsQuestionMarks(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const FuzzedDocument input = fuzzedDocument(data);
    const std::string text = buildDeviceConfigJson(input.records, input.from, input.to);

    FUZZ_CHECK(std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
               "a control byte or line break stands raw in: " + text.substr(0, 2000));
    FUZZ_CHECK(text.front() == '{' && text.back() == '}', text.substr(0, 200));

    Ordered expected = expectedDocument(input);
    if (isWellFormedUtf8(text)) {
        const Ordered parsed = Ordered::parse(text, nullptr, false);
        FUZZ_CHECK(!parsed.is_discarded(), "not JSON: " + text.substr(0, 2000));
        FUZZ_CHECK(parsed == expected, "read back: " + shown(parsed) + "\nexpected: " + shown(expected));
    }
    // Always: with the bytes above 0x7F blanked the text is JSON and gives the
    // same values blanked alike (an escaped U+2028 reads back as bytes above 0x7F).
    Ordered parsed = Ordered::parse(highBytesAsQuestionMarks(text), nullptr, false);
    FUZZ_CHECK(!parsed.is_discarded(), "not JSON once blanked: " + text.substr(0, 2000));
    const auto blank = [](std::string& s) { s = highBytesAsQuestionMarks(s); };
    forEachString(parsed, blank);
    forEachString(expected, blank);
    FUZZ_CHECK(parsed == expected, "read back: " + shown(parsed) + "\nexpected: " + shown(expected));
    return 0;
}
