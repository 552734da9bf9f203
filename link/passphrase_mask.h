// SPDX-License-Identifier: MIT
// The Wi-Fi passphrase is never shown: not in the SENT log, not in a line the
// device sends back (an echo of the configuration, a complaint quoting it).
// Pure: no port, no window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvaron {

// What stands for the passphrase wherever it would be shown.
inline constexpr std::string_view maskedPassphrase = "********";

// Where a passphrase stands in a text: [begin, end).
struct MaskedRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// `piece` with each part that falls in a range shown as maskedPassphrase;
// `offset`: where the piece stands in the text the ranges are of. A piece
// of an echo that holds only part of the passphrase shows none of it.
std::string maskedPiece(std::string_view piece, std::size_t offset, const std::vector<MaskedRange>& ranges);

class PassphraseMask {
public:
    PassphraseMask() = default;
    // `forms`: each text the passphrase may read as in a device's line (as it
    // went on the wire, as it is stored); empty ones are left out.
    explicit PassphraseMask(std::vector<std::string> forms);

    // `line` with every occurrence of any form replaced by maskedPassphrase.
    std::string applied(std::string_view line) const;

    // Where the forms stand in `text`, in order, none overlapping.
    std::vector<MaskedRange> rangesIn(std::string_view text) const;

private:
    std::vector<std::string> forms_;  // longest first, so no longer form is half masked
};

}  // namespace Kelvaron
