// SPDX-License-Identifier: MIT
// The document as it goes on the wire: 7-bit ASCII, one line, and a real JSON
// parser reading the wire text gets back every text of the document; a byte
// that is not part of well-formed UTF-8 arrives as one '?'.
#include "fuzz_check.h"
#include "fuzz_document.h"

#include "document/device_document.h"
#include "link/wire_encoding.h"

#include <algorithm>

using namespace Kelvaron;
using namespace Kelvaron::Fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const FuzzedDocument input = fuzzedDocument(data);
    const std::string document = buildDeviceConfigJson(input.records, input.from, input.to);
    const std::string wire = toWireText(document);

    FUZZ_CHECK(std::all_of(wire.begin(), wire.end(),
                           [](char c) {
                               return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7F;
                           }),
               "a byte outside 0x20-0x7F on the wire: " + wire.substr(0, 2000));

    const Ordered parsed = Ordered::parse(wire, nullptr, false);
    FUZZ_CHECK(!parsed.is_discarded(), "the wire text is not JSON: " + wire.substr(0, 2000));
    Ordered expected = expectedDocument(input);
    forEachString(expected, [](std::string& s) { s = wellFormedOrQuestionMarks(s); });
    FUZZ_CHECK(parsed == expected, "read back: " + shown(parsed) + "\nexpected: " + shown(expected));
    return 0;
}
